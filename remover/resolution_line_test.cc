// The resolution-line rule over lines as the remover meets them, PIXTAL's own tag layouts included.
#include "remover/resolution_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// A line `text` padded with blanks so that `tag` ends in column 78, as PIXTAL appends it.
std::string appended(const std::string& text, const std::string& tag) {
  return text + blanks(78 - tag.size() - text.size()) + tag;
}

struct Case {
  const char* what;
  std::string line;
  bool removed;
};

TEST(ResolutionLine, RecognisesOnlyTheColumn34Layout) {
  const Case cases[] = {
      {"31 blanks, | [640x480x256]", blanks(31) + "| [640x480x256]", true},
      {"the same with a blank after ]", blanks(31) + "| [640x480x256] ", true},
      {"the same with several blanks after ]", blanks(31) + "| [640x480x256]    ", true},
      {"[ in column 35", blanks(31) + "|  [640x480x256]", false},
      {"no lower-case x between the brackets", blanks(31) + "| [SEE X-RAY]", false},
      {"an x between the brackets", blanks(31) + "| [extra]", true},
      {"upper-case X only", blanks(31) + "| [640X480X256]", false},
      {"text after the ]", blanks(31) + "| [640x480x256] more", false},
      {"a tab after the ] is not a blank", blanks(31) + "| [640x480x256]\t", false},
      {"no ] at all", blanks(31) + "| [640x480x256", false},
      {"[] with the x after it", blanks(31) + "| [] x]", false},
      {"first x after the first ]", blanks(31) + "| [640] [x]", false},
      {"first ] early, a later ] ends the line", blanks(31) + "| [640x480] and [more]", true},
      {"column 33 is not looked at", blanks(31) + "|-[640x480x256]", true},
      {"the columns before the | are not looked at", "PIC.GIF" + blanks(24) + "| [640x480x256]",
       true},
      {"| in column 31", blanks(30) + "| [640x480x256]", false},
      {"| in column 33", blanks(32) + "| [640x480x256]", false},
      {"an earlier | elsewhere", blanks(9) + "|" + blanks(21) + "| [640x480x256]", false},
      {"an earlier [ elsewhere", "[X]" + blanks(28) + "| [640x480x256]", false},
      {"an earlier ] elsewhere", blanks(4) + "]" + blanks(26) + "| [640x480x256]", false},
      {"an earlier x elsewhere", "x" + blanks(30) + "| [640x480x256]", false},
      {"x in column 33", blanks(31) + "|x[640x480x256]", false},
      {"PIXTAL's tag appended to an entry line",
       appended("PIC.GIF        12345  05-22-93  A nice picture", "[640x480x256]"), false},
      {"PIXTAL's tag appended to a continuation line",
       appended(blanks(31) + "| of a walnut tree", "[640x480x256]"), false},
      {"PIXTAL's separate tag line, | in column 32",
       blanks(31) + "|" + blanks(33) + "[640x480x256]", false},
      {"PIXTAL's separate tag line with the longest tag",
       appended(blanks(31) + "|", "[1024x1024x9999]"), false},
      {"an entry line", "MYZ80111.ZIP   105339  05-22-93  V1.11 Of Simeon Cran's CP/M", false},
      {"an entry line with | inside its description",
       "3DROTATE.ARC     4318  10-01-92  4,318 03/04/93 | 3D figures [x]", false},
      {"a continuation line", blanks(31) + "| PC. This is Simeon Crans' complete CP/M", false},
      {"an empty line", "", false},
      {"a short line", "|", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_resolution_line(c.line), c.removed) << c.what << ": \"" << c.line << "\"";
  }
}

}  // namespace
