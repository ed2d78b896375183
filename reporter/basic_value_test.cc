// Numbers read as VAL reads them: blanks anywhere skipped, a sign, digits, a decimal part, and
// reading stopped at the first other character.
#include "reporter/basic_value.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(BasicValue, KnownValues) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},          {"  12  ", 12},      {"1 2", 12},           {"-3", -3},
      {" - 3", -3},        {"+7", 7},           {"2.5", 2.5},          {".5", 0.5},
      {"-0.25", -0.25},    {"12x3", 12},        {"1.2.3", 1.2},        {"32767", 32767},
      {"007", 7},          {"", std::nullopt},  {"   ", std::nullopt}, {"x", std::nullopt},
      {"-", std::nullopt}, {".", std::nullopt}, {"O2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(basic_value(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
