// DOS packed date and time words of host times, with the 1980 and 2107 limits.
#include "files/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/time_zone.h"

namespace dos {
namespace {

using testing_support::TimeZone;

// Checks the packing of host times into DOS date and time words, both inside the DOS range and
// clamped at its two ends. Each test fixes the time zone before converting, because the words are
// in local time and would otherwise depend on the machine.
struct Case {
  std::time_t when;
  const char* meaning;
  std::uint16_t date;
  std::uint16_t time;
};

TEST(DosWords, CoverTheDosRangeInUtc) {
  TimeZone utc("UTC0");
  // For 2000-02-29 the date is (20 << 9) | (2 << 5) | 29 = 0x285D. Times before 1980 all give
  // 0x0021, January 1 of year 0.
  const Case cases[] = {
      {315532800, "1980-01-01 00:00:00", 0x0021, 0x0000},
      {315532799, "1979-12-31 23:59:59", 0x0021, 0x0000},
      {0, "1970-01-01 00:00:00", 0x0021, 0x0000},
      {-86400, "1969-12-31", 0x0021, 0x0000},
      {643730557, "1990-05-26 14:02:37 (odd second)", 0x14BA, 0x7052},
      {643730556, "1990-05-26 14:02:36", 0x14BA, 0x7052},
      {951827696, "2000-02-29 12:34:56", 0x285D, 0x645C},
      {2147483648, "2038-01-19 03:14:08", 0x7433, 0x19C4},
      {4354819198, "2107-12-31 23:59:58", 0xFF9F, 0xBF7D},
      {4354819199, "2107-12-31 23:59:59", 0xFF9F, 0xBF7D},
      {4354819200, "2108-01-01 00:00:00", 0xFF9F, 0xBF7D},
      {253402300799, "9999-12-31 23:59:59", 0xFF9F, 0xBF7D},
  };
  for (const Case& c : cases) {
    DateTimeWords words = to_dos_words(c.when);
    EXPECT_EQ(words.date, c.date) << c.meaning;
    EXPECT_EQ(words.time, c.time) << c.meaning;
  }
}

TEST(DosWords, UseLocalTime) {
  TimeZone eastern("EST5");
  // 1980-01-01 00:00 UTC is still 1979 five hours west.
  DateTimeWords before = to_dos_words(315532800);
  EXPECT_EQ(before.date, 0x0021);
  EXPECT_EQ(before.time, 0x0000);
  // 1990-05-26 14:02:37 UTC is 09:02:37 local.
  DateTimeWords words = to_dos_words(643730557);
  EXPECT_EQ(words.date, 0x14BA);
  // Only the hour differs from the UTC word: (9 << 11) | (2 << 5) | 18 = 0x4852.
  EXPECT_EQ(words.time, 0x4852);
}

}  // namespace
}  // namespace dos
