// Blanks off the ends of a text: spaces only, never tabs.
#include "text/blanks.h"

#include <gtest/gtest.h>

namespace {

// Compares all four functions' results with literals, covering inner blanks, tabs, and empty or
// all-blank texts.
TEST(Trimming, BlanksOnly) {
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim("\ta\t"), "\ta\t");
  EXPECT_EQ(trim_right("  a  "), "  a");
  EXPECT_EQ(remove_blanks(" 6 4 0 "), "640");
  EXPECT_EQ(trim("    "), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim_right("    "), "");
  EXPECT_EQ(without_trailing_blanks("  a b  "), "  a b");
  // No non-blank is found, so npos + 1 wraps to 0 and the view is empty.
  EXPECT_EQ(without_trailing_blanks("   "), "");
  EXPECT_EQ(without_trailing_blanks("a\t "), "a\t");
  EXPECT_EQ(without_trailing_blanks(""), "");
  EXPECT_EQ(without_trailing_blanks("  a b"), "  a b");
  EXPECT_EQ(without_trailing_blanks(" "), "");
}

}  // namespace
