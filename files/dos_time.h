// DOS packed date and time words.
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

struct DateTimeWords {
  std::uint16_t date = 0;  // bits 15-9 years since 1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

// The words for a host time in local time. Before 1980 gives 1980-01-01 00:00:00, after 2107
// gives 2107-12-31 23:59:58.
DateTimeWords to_dos_words(std::time_t when);

}  // namespace dos
