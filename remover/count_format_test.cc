// The counters' "##,###" field, and how it widens for counts that do not fit.
#include "remover/count_format.h"

#include <gtest/gtest.h>

namespace {

TEST(CountFormat, SixColumnsWithACommaThenWider) {
  const struct {
    std::int64_t count;
    const char* shown;
  } cases[] = {
      {0, "     0"},
      {7, "     7"},
      {999, "   999"},
      {1000, " 1,000"},
      {1234, " 1,234"},
      {99999, "99,999"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {9223372036854775807, "9,223,372,036,854,775,807"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_count(c.count), c.shown) << c.count;
}

}  // namespace
