// DIR lines by their visible characters: colour codes, continuation and entry lines, the base
// name and the size field, one row a case.
#include "board/dir_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks the DIR line functions with tables of cases, streaming the line into each expectation so
// that a failure names its row. The first two tests feed raw lines holding colour codes; the last
// two feed text as it looks once the codes are gone, which is what those functions take. EXPECT
// checks are used, so one failing row does not stop the others.
TEST(DirLine, VisibleTextLeavesOutColourCodes) {
  struct Case {
    std::string line, visible;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"@X0FHeader", "Header"},
      {"@X0F@X1eHeader@X07", "Header"},  // either case of hexadecimal digit
      {"a@X07b", "ab"},
      {"@X", "@X"},
      {"@X0", "@X0"},
      {"@XZZ", "@XZZ"},
      {"@x0F", "@x0F"},  // a lower-case x is no colour code
      {"@@X0F", "@"},
      {"@X@X0F", "@X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_text(c.line), c.visible) << c.line;
    // visible_length counts with its own walk and builds no string, so it is held to the same
    // expected text.
    EXPECT_EQ(visible_length(c.line), c.visible.size()) << c.line;
  }
}

TEST(DirLine, CutVisibleDropsTheBlanksBeforeTheCutAndKeepsTheColourCodes) {
  struct Case {
    std::string line;
    std::size_t from;
    std::string cut;
  } cases[] = {
      {"abcdef", 3, "abc"},
      {"abcdef", 0, ""},
      {"abcdef", 9, "abcdef"},
      {"@X0Eabc@X0Fdef@X07", 4, "@X0Eabc@X0Fd@X07"},
      {"@X0Eabc@X0Fdef@X07", 0, "@X0E@X0F@X07"},
      {"abc   def", 6, "abc"},  // the blanks before the cut go
      {"desc @X07" + std::string(50, ' ') + "[1x1x2]", 55, "desc @X07"},
      {"desc" + std::string(50, ' ') + "@X07[1x1x2]", 54, "desc@X07"},
  };
  // In the row cut at 55, "desc " and 50 blanks make 55 visible characters. Trimming stops at the
  // code, so the blank before it survives. In the row cut at 54 the code stands after the cut, so
  // all the blanks go and the code joins "desc" directly.
  for (const Case& c : cases) EXPECT_EQ(cut_visible(c.line, c.from), c.cut) << c.line;
}

TEST(DirLine, ContinuationAndEntryLines) {
  struct Case {
    std::string visible;
    // Two flags are needed because a line can be neither kind, such as an empty one or a
    // lower-case name.
    bool continuation, entry;
  } cases[] = {
      {"", false, false},
      {" ", true, false},
      {"                               | more", true, false},
      {"| more", true, false},
      {"|PIC.GIF", true, false},
      {" PIC.GIF", true, false},
      {"PIC.GIF     123456  05-26-90  a | b", false, true},
      {"ABCDEFGH.GIF    1234", false, true},
      {"ABCDEFGHI.GIF   1234", false, false},
      {"*.GIF FILES:", false, true},
      {"pic.gif", false, false},
      {"PIC.ZIP  .GIF", false, false},
      {"\tPIC.GIF", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_continuation_text(c.visible), c.continuation) << c.visible;
    // "ABCDEFGH.GIF" fills the 12 columns exactly; one more letter pushes the final F into column
    // 13 and the line is no entry.
    EXPECT_EQ(is_gif_entry_text(c.visible), c.entry) << c.visible;
  }
}

TEST(DirLine, BaseNameAndSizeField) {
  struct Case {
    std::string visible, base;
    // No value means an unreadable field, which is distinct from a size of "0".
    std::optional<std::string> size;
  } cases[] = {
      {"PIC.GIF        123456  05-26-90  Sunset", "PIC", "123456"},
      {"FLAG.GIF        46494  10-03-92", "FLAG", "46494"},
      {"C64RS232.GIF     1837  03-25-93", "C64RS232", "1837"},
      {"ABCDEFGH.GIF123456789", "ABCDEFGH", "123456789"},
      {"PIC.GIF             7", "PIC", "7"},
      {"PIC.GIF        000123  05-26-90", "PIC", "123"},
      {"PIC.GIF             0", "PIC", "0"},
      {"PIC.GIF          1234", "PIC", "1234"},         // ends the line
      {"PIC.GIF         1234", "PIC", std::nullopt},    // ends in column 20
      {"PIC.GIF           1234", "PIC", std::nullopt},  // ends in column 22
      {"PIC.GIF       123456K  05-26-90", "PIC", std::nullopt},
      {"PIC.GIF     1,234,567  05-26-90", "PIC", std::nullopt},
      {"PIC.GIF         12 34  05-26-90", "PIC", std::nullopt},
      {"PIC.GIF                05-26-90", "PIC", std::nullopt},
      {"PIC.GIF", "PIC", std::nullopt},
      {"SUN.GIF 5000 05-01-93 Sunset", "SUN.GIF ", std::nullopt},
      {"*.GIF FILES:", "*.GIF FI", std::nullopt},
      {"PIC.GIFX", "PIC.", std::nullopt},
  };
  for (const Case& c : cases) {
    // The name is cut by position: "SUN.GIF 5000" fills the field, and losing its last four
    // characters leaves "SUN.GIF " with its blank.
    EXPECT_EQ(entry_base_name(c.visible), c.base) << c.visible;
    // The row ending in column 20 fails for being shorter than 21 characters, the one ending in
    // column 22 for having a digit where a blank must stand.
    EXPECT_EQ(entry_size(c.visible), c.size) << c.visible;
  }
}

}  // namespace
