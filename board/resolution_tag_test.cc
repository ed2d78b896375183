// The resolution tag and the two layouts that carry it, one row a case.
#include "board/resolution_tag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the tag's text, its recognition and the layouts that find_tag and the line builders
// share, against exact strings whose columns can be counted from the blanks() calls. Many rows sit
// just on either side of a limit, such as lines of 77, 78 and 79 characters or a bar in column 49
// or 50.
std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

TEST(ResolutionTag, FromTheTableFieldsWithoutBlanks) {
  EXPECT_EQ(resolution_tag(" 640", " 480", " 256"), "[640x480x256]");
  EXPECT_EQ(resolution_tag("65535", "65535", "  256"), "[65535x65535x256]");
  EXPECT_EQ(resolution_tag("   1", "   1", "   2"), "[1x1x2]");
}

// The false rows cover a wrong count of numbers, an upper-case X, a missing number, a blank
// inside, a missing bracket and empty text.
TEST(ResolutionTag, IsATagOnlyWithThreeNumbers) {
  struct Case {
    const char* text;
    bool tag;
  } cases[] = {
      {"[640x480x256]", true},
      {"[1x1x2]", true},
      {"[65535x65535x256]", true},
      {"[640x480]", false},
      {"[640x480x256x1]", false},
      {"[640X480X256]", false},
      {"[x480x256]", false},
      {"[640x480x]", false},
      {"[640 x480x256]", false},
      {"640x480x256", false},
      {"[640x480x256", false},
      {"[extra]", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_resolution_tag(c.text), c.tag) << c.text;
}

TEST(ResolutionTag, FoundOnTheLinesThatCarryIt) {
  using Kind = TagPlace::Kind;
  // The tag here has 13 characters, so 65 must stand before it: 15 of text and 50 blanks in the
  // first row. The [SEE X-RAY] row has the right length and the blank, and fails only on the tag's
  // form.
  struct Case {
    std::string visible;
    Kind kind;
    std::string tag;
    std::size_t text_end;
    int bar_column;
  } cases[] = {
      {"PIC.GIF  Sunset" + blanks(50) + "[640x480x256]", Kind::appended, "[640x480x256]", 15, 0},
      {blanks(31) + "| more" + blanks(28) + "[640x480x256]", Kind::appended, "[640x480x256]", 37,
       0},
      {std::string(64, 'w') + " [640x480x256]", Kind::appended, "[640x480x256]", 64, 0},
      {blanks(31) + "|" + blanks(33) + "[640x480x256]", Kind::tag_line, "[640x480x256]", 0, 32},
      {"|" + blanks(64) + "[640x480x256]", Kind::tag_line, "[640x480x256]", 0, 1},
      {blanks(48) + "|" + blanks(16) + "[640x480x256]", Kind::tag_line, "[640x480x256]", 0, 49},
      {blanks(49) + "|" + blanks(15) + "[640x480x256]", Kind::appended, "[640x480x256]", 50, 0},
      {blanks(65) + "[640x480x256]", Kind::appended, "[640x480x256]", 0, 0},
      {std::string(65, 'w') + "[640x480x256]", Kind::none, "", 0, 0},  // no blank before it
      {std::string(64, 'w') + " [640x480x256", Kind::none, "", 0, 0},
      {std::string(63, 'w') + " [640x480x256]", Kind::none, "", 0, 0},  // ends in column 77
      {std::string(65, 'w') + " [640x480x256]", Kind::none, "", 0, 0},  // ends in column 79
      {std::string(66, 'w') + " [SEE X-RAY]", Kind::none, "", 0, 0},
  };
  for (const Case& c : cases) {
    // place.tag is a view into c.visible, which outlives it in the table; a temporary line would
    // leave it dangling.
    const TagPlace place = find_tag(c.visible);
    EXPECT_EQ(place.kind, c.kind) << c.visible;
    EXPECT_EQ(place.tag, c.tag) << c.visible;
    // text_end is filled only for an appended tag, bar_column only for a tag line, so each is
    // compared for its own kind.
    if (c.kind == Kind::appended) {
      EXPECT_EQ(place.text_end, c.text_end) << c.visible;
    }
    if (c.kind == Kind::tag_line) {
      EXPECT_EQ(place.bar_column, c.bar_column) << c.visible;
    }
  }
}

TEST(ResolutionTag, TheTwoLinesThatCarryIt) {
  EXPECT_EQ(appended_form("PIC.GIF  Sunset", 15, "[640x480x256]"),
            "PIC.GIF  Sunset" + blanks(50) + "[640x480x256]");
  // The four characters of @X0E are not visible: 7 + 64 + 7 makes 78 columns in a string of 82
  // characters.
  EXPECT_EQ(appended_form("@X0EPIC.GIF", 7, "[1x1x2]"), "@X0EPIC.GIF" + blanks(64) + "[1x1x2]");
  EXPECT_EQ(tag_line(32, "[640x480x256]"), blanks(31) + "|" + blanks(33) + "[640x480x256]");
  // The longest tag here has 17 characters, so 60 blanks follow the bar: 1 + 60 + 17 = 78.
  EXPECT_EQ(tag_line(1, "[65535x65535x256]"), "|" + blanks(60) + "[65535x65535x256]");
  EXPECT_TRUE(is_bar_alone(blanks(31) + "|"));
  EXPECT_TRUE(is_bar_alone("|"));
  // After 49 blanks the bar is in column 50, one past the last bar column.
  EXPECT_FALSE(is_bar_alone(blanks(49) + "|"));
  EXPECT_FALSE(is_bar_alone(blanks(31) + "| a"));
  EXPECT_FALSE(is_bar_alone(blanks(31) + "||"));
  EXPECT_FALSE(is_bar_alone(""));
  EXPECT_TRUE(is_bar_alone(blanks(31) + "|" + blanks(3)));  // blanks after the bar
  EXPECT_FALSE(is_bar_alone("a |"));                        // text before the bar
  EXPECT_FALSE(is_bar_alone(blanks(5)));
}

}  // namespace
