// DOS packed date and time words from host times, in local time.
#include "files/dos_time.h"

namespace dos {

namespace {

constexpr DateTimeWords kEarliest{(0 << 9) | (1 << 5) | 1, 0};
constexpr DateTimeWords kLatest{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | (58 / 2)};

}  // namespace

DateTimeWords to_dos_words(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return when < 0 ? kEarliest : kLatest;
  int year = local.tm_year + 1900;
  if (year < 1980) return kEarliest;
  if (year > 2107) return kLatest;
  DateTimeWords words;
  words.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  words.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return words;
}

}  // namespace dos
