// The remover's rules over lines as it meets them: true resolution lines at column 34, pixtal's
// separate tag lines and appended tags, and the look-alikes that stay.
#include "remover/resolution_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Columns count from 1, so blanks(31) puts the next character in column 32.
std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// A line `text` padded with blanks so that `tag` ends in column 78, as pixtal appends it.
std::string appended(const std::string& text, const std::string& tag) {
  // Counts bytes, not visible characters, so a text with colour codes would end short of column
  // 78; such lines are padded by hand below. Text and tag together must not exceed 78 characters,
  // or the unsigned subtraction wraps to a huge count.
  return text + blanks(78 - tag.size() - text.size()) + tag;
}

// What the remover does with a line: leave it alone, drop it whole, or keep it without its tag
// and, as a rule, the blanks before it.
enum class Fate { kept, removed, cut };

struct Case {
  const char* what;
  std::string line;
  Fate fate;
  // Read only when the fate is cut; the default lets the other cases leave it out.
  std::string cut = {};  // the line after the cut
};

// Many cases come in neighbours on both sides of a limit: the "|" in columns 31, 32 and 33, the
// "|" in columns 49 and 50, and tags ending in columns 77, 78 and 79. When a rule changes, move
// both neighbours. The column-34 layout has no fixed width: with [640x480x256] such a line ends in
// column 46 and is still removed.
TEST(ResolutionLine, RemovesTrueTagsAndPixtalsLayoutOnly) {
  // 46 characters long, so a tag of 13 is appended after 19 blanks: 46 + 19 + 13 = 78. The case
  // without a blank before its tag puts 19 letters in that gap, which keeps the width and changes
  // only the one condition under test.
  const std::string entry = "PIC.GIF        12345  05-22-93  A nice picture";
  const Case cases[] = {
      // The column-34 layout: a "|" in column 32, a true resolution tag from column 34.
      {"31 blanks, | [640x480x256]", blanks(31) + "| [640x480x256]", Fate::removed},
      {"the same with a blank after ]", blanks(31) + "| [640x480x256] ", Fate::removed},
      {"the same with several blanks after ]", blanks(31) + "| [640x480x256]    ", Fate::removed},
      {"values of five digits", blanks(31) + "| [65535x65535x256]", Fate::removed},
      {"one digit each", blanks(31) + "| [1x1x2]", Fate::removed},
      {"[ in column 35", blanks(31) + "|  [640x480x256]", Fate::kept},
      {"a caller's note in brackets", blanks(31) + "| [needs an extra 64K of memory]", Fate::kept},
      {"no lower-case x between the brackets", blanks(31) + "| [SEE X-RAY]", Fate::kept},
      {"an x between the brackets but no digits", blanks(31) + "| [extra]", Fate::kept},
      {"two values only", blanks(31) + "| [640x480]", Fate::kept},
      {"four values", blanks(31) + "| [640x480x256x2]", Fate::kept},
      {"an empty value", blanks(31) + "| [640xx256]", Fate::kept},
      {"a blank inside", blanks(31) + "| [640 x480x256]", Fate::kept},
      {"upper-case X only", blanks(31) + "| [640X480X256]", Fate::kept},
      {"text after the ]", blanks(31) + "| [640x480x256] more", Fate::kept},
      {"a tab after the ] is not a blank", blanks(31) + "| [640x480x256]\t", Fate::kept},
      {"no ] at all", blanks(31) + "| [640x480x256", Fate::kept},
      {"a later bracket ends the line", blanks(31) + "| [640x480] and [more]", Fate::kept},
      {"column 33 is not looked at", blanks(31) + "|-[640x480x256]", Fate::removed},
      {"the columns before the | are not looked at", "PIC.GIF" + blanks(24) + "| [640x480x256]",
       Fate::removed},
      {"a lower-case x before the |", "x" + blanks(30) + "| [640x480x256]", Fate::kept},
      {"a [ before the |", "[" + blanks(30) + "| [640x480x256]", Fate::kept},
      {"a ] before the |", "]" + blanks(30) + "| [640x480x256]", Fate::kept},
      {"an upper-case X before the |", "X" + blanks(30) + "| [640x480x256]", Fate::removed},
      {"| in column 31", blanks(30) + "| [640x480x256]", Fate::kept},
      {"| in column 33", blanks(32) + "| [640x480x256]", Fate::kept},
      {"an earlier | elsewhere", blanks(9) + "|" + blanks(21) + "| [640x480x256]", Fate::kept},
      // Separate tag lines: blanks, one "|" in columns 1 to 49, the tag ending in column 78.
      {"a tag line, | in column 32", blanks(31) + "|" + blanks(33) + "[640x480x256]",
       Fate::removed},
      {"a tag line, | in column 1", "|" + blanks(64) + "[640x480x256]", Fate::removed},
      {"a tag line, | in column 49", blanks(48) + "|" + blanks(16) + "[640x480x256]",
       Fate::removed},
      {"a tag line with the longest tag", appended(blanks(31) + "|", "[65535x65535x256]"),
       Fate::removed},
      {"a tag line with trailing blanks", blanks(31) + "|" + blanks(33) + "[640x480x256]  ",
       Fate::removed},
      {"a tag line of 77", blanks(31) + "|" + blanks(32) + "[640x480x256]", Fate::kept},
      {"a tag line of 79", blanks(31) + "|" + blanks(34) + "[640x480x256]", Fate::kept},
      {"| in column 50 is an appended tag", blanks(49) + "|" + blanks(15) + "[640x480x256]",
       Fate::cut, blanks(49) + "|"},
      // Appended tags: 78 visible characters ending in a tag after a blank.
      {"a tag appended to an entry line", appended(entry, "[640x480x256]"), Fate::cut, entry},
      {"a tag appended to a continuation line",
       appended(blanks(31) + "| of a walnut tree", "[640x480x256]"), Fate::cut,
       blanks(31) + "| of a walnut tree"},
      {"a tag after a single blank",
       appended(blanks(31) + "| " + std::string(31, 'w'), "[640x480x256]"), Fate::cut,
       blanks(31) + "| " + std::string(31, 'w')},
      {"a tag of five digits appended",
       appended("BIG.GIF     123456  05-26-90  Wide", "[10000x4x4]"), Fate::cut,
       "BIG.GIF     123456  05-26-90  Wide"},
      {"an appended tag behind colour codes",
       "@X0EPIC.GIF  @X0F12345@X07  05-22-93" + blanks(41) + "[640x480x256]", Fate::cut,
       "@X0EPIC.GIF  @X0F12345@X07  05-22-93"},
      {"colour codes after the tag stay", appended(entry, "[640x480x256]") + "@X07", Fate::cut,
       entry + "@X07"},
      {"a colour code that ends the text stays, with the blank before it",
       "PIC.GIF  Sunset @X07" + blanks(49) + "[640x480x256]", Fate::cut, "PIC.GIF  Sunset @X07"},
      {"a colour code right before the tag stays, the blanks before it go",
       "PIC.GIF  Sunset" + blanks(50) + "@X07[640x480x256]", Fate::cut, "PIC.GIF  Sunset@X07"},
      {"a tag ending in column 77", appended(entry, "[640x480x256]").substr(1), Fate::kept},
      {"a tag ending in column 79", " " + appended(entry, "[640x480x256]"), Fate::kept},
      {"no blank before the tag", entry + std::string(19, 'w') + "[640x480x256]", Fate::kept},
      {"not a tag at column 78", appended(entry, "[SEE X-RAY8]"), Fate::kept},
      // Lines that stay as they are.
      {"an entry line", "MYZ80111.ZIP   105339  05-22-93  V1.11 Of Simeon Cran's CP/M", Fate::kept},
      {"an entry line with | inside its description",
       "3DROTATE.ARC     4318  10-01-92  4,318 03/04/93 | 3D figures [x]", Fate::kept},
      {"a continuation line", blanks(31) + "| PC. This is Simeon Crans' complete CP/M", Fate::kept},
      {"an empty line", "", Fate::kept},
      {"a short line", "|", Fate::kept},
  };
  for (const Case& c : cases) {
    // Names the case and quotes its line in each failure message, as all cases share the same few
    // checks.
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.line + "\"");
    // Must be false for cut lines as well as kept ones: a line that is to lose only its tag would
    // otherwise be dropped whole.
    EXPECT_EQ(is_resolution_line(c.line), c.fate == Fate::removed);
    const std::optional<std::string> cut = without_appended_tag(c.line);
    if (c.fate == Fate::cut) {
      // Compares the optional with the string directly; an empty optional is unequal to any
      // string, so a missing cut fails here without being dereferenced.
      EXPECT_EQ(cut, c.cut);
    } else if (c.fate == Fate::kept) {
      // Removed lines are left unchecked, since the second function does not rule them out: a
      // separate tag line is also 78 characters ending in a tag after a blank, so it yields a cut
      // text. A caller that wants such a line gone whole has to ask is_resolution_line first.
      EXPECT_EQ(cut, std::nullopt);
    }
  }
}

}  // namespace
