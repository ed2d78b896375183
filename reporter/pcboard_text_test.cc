// Tests of uploaders' text made safe for PCBoard's display files.
#include "reporter/pcboard_text.h"

#include <gtest/gtest.h>

namespace {

// The "@CLS@" row shows that a closing "@" gets the code too, the "@@" row that neighbours get one
// each.
TEST(ShownAsText, EveryAtSignIsFollowedByTheColourCode) {
  const struct {
    const char* text;
    const char* code;
    const char* shown;
  } cases[] = {
      {"PIC", "@X0F", "PIC"},
      {"", "@X0F", ""},
      {"@X8F", "@X0F", "@@X0FX8F"},
      {"@CLS@", "@X0C", "@@X0CCLS@@X0C"},
      {"A@B", "\x1b[0;1;37m", "A@\x1b[0;1;37mB"},
      {"@@", "@X0F", "@@X0F@@X0F"},
      {"X8F@", "@X0F", "X8F@@X0F"},
  };
  // A mismatch prints the row's text and the remaining rows still run.
  for (const auto& c : cases) EXPECT_EQ(shown_as_text(c.text, c.code), c.shown) << c.text;
}

}  // namespace
