// The "##,###" counter field.
#include "remover/count_format.h"

// Builds the field backwards from the buffer's end: 1234 lays 4, 3, 2, a comma, 1, then one space;
// a negative count shows as 0.
std::string format_count(std::int64_t count) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* start = end;
  std::uint64_t rest = count < 0 ? 0 : static_cast<std::uint64_t>(count);
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--start = ',';
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++digits;
  } while (rest != 0);
  while (end - start < 6) *--start = ' ';
  return std::string(start, end);
}
