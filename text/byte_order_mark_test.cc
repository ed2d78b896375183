// The byte-order mark is taken off the first line only when it stands whole at its start.
#include "text/byte_order_mark.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteOrderMark, OnlyAWholeMarkAtTheStartGoes) {
  struct Case {
    std::string_view line, expected;
  } const cases[] = {
      {"\xEF\xBB\xBFPIXTALO.CFG", "PIXTALO.CFG"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "DIR1",
       "\xEF\xBB\xBF"
       "DIR1"},  // one mark, not two
      {"PIXTALO.CFG", "PIXTALO.CFG"},
      {"", ""},
      {"\xEF\xBB"
       "DIR1",
       "\xEF\xBB"
       "DIR1"},  // a part of a mark is text
      {" \xEF\xBB\xBF"
       "DIR1",
       " \xEF\xBB\xBF"
       "DIR1"},                              // not at the start
      {"\xEF\xBB\xBF  DIR1  ", "  DIR1  "},  // blanks after it are the name's
  };
  for (const Case& c : cases) EXPECT_EQ(without_byte_order_mark(c.line), c.expected) << c.line;
}

}  // namespace
