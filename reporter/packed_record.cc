/*
 * Turns the text columns of a picture record into numbers and back again. Both packing functions
 * take the name as it comes, then pass the other five columns to one shared helper, which accepts
 * them only if unpacking would write the same stored text. On false the numeric fields hold
 * nothing usable, and the caller must keep the text some other way.
 */
#include "reporter/packed_record.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

// The size is split over a 32-bit and a 16-bit field, so 48 bits are its limit.
constexpr std::uint64_t kLargestSize = (std::uint64_t{1} << 48) - 1;
constexpr std::uint64_t kLargestNumber = std::numeric_limits<std::uint16_t>::max();

// A right-aligned column's value as one number, when the stored text is blanks and then digits
// without a leading zero: then the number gives the stored text back.
std::optional<std::uint64_t> usual_number(std::string_view text, std::size_t width,
                                          std::uint64_t largest) {
  // Cut as right_column cuts, so that the text judged is the text stored.
  text = text.substr(0, width);
  const std::size_t first = text.find_first_not_of(' ');
  // A blank column is refused, because unpacking a 0 would write the digit.
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(first);
  // Nineteen digits fit in 64 bits, so the sum below cannot overflow before it is compared with
  // the limit. "007" is refused because it would come back as "7"; a lone "0" passes.
  if (digits.size() > 19 || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > largest) return std::nullopt;
  return value;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A date column's value as YYYYMMDD, when the stored text is YYYY/MM/DD.
std::optional<std::uint32_t> usual_date(std::string_view text) {
  // A longer text is judged by its first ten characters, the ones its column keeps. Month and day
  // are not checked for range: even 9999/99/99 gives 99999999, which is below 2^27 and leaves the
  // holder's bits free.
  if (text.size() < kFiledateWidth) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < kFiledateWidth; ++i) {
    const bool slash = i == 4 || i == 7;
    if (slash ? text[i] != '/' : !is_digit(text[i])) return std::nullopt;
    if (!slash) value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  return value;
}

// `value` right-aligned in a column of `width`, in the room `column` keeps.
void put_number(std::string& column, std::uint64_t value, std::size_t width) {
  column.resize(width);
  char* const start = column.data();
  char* at = start + width;
  // The body runs once even for 0, which must give one digit. The value must not have more digits
  // than the column: 2^48 - 1 has 15 for 20 places, 65535 has 5 for 5.
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::fill(start, at, ' ');
}

void put_date(std::string& column, std::uint32_t yyyymmdd) {
  column.resize(kFiledateWidth);
  char* const text = column.data();
  // Filled from the right, since the lowest digit comes off first: 19950307 gives 1995/03/07.
  for (std::size_t at = kFiledateWidth; at-- > 0;) {
    if (at == 4 || at == 7) {
      text[at] = '/';
      continue;
    }
    text[at] = static_cast<char>('0' + yyyymmdd % 10);
    yyyymmdd /= 10;
  }
}

void put_name(std::string& column, std::uint64_t number) {
  column.resize(kFilenameWidth);
  for (std::size_t i = kFilenameWidth; i-- > 0; number >>= 8)
    column[i] = static_cast<char>(number & 0xff);
}

// The values of the five columns after the name (as the store keeps them), packed.
bool pack_values(std::string_view filesize, std::string_view filedate, std::string_view horizontal,
                 std::string_view vertical, std::string_view colors, PackedRecord& into) {
  const auto size = usual_number(filesize, kFilesizeWidth, kLargestSize);
  const auto date = usual_date(filedate);
  const auto h = usual_number(horizontal, kNumberWidth, kLargestNumber);
  const auto v = usual_number(vertical, kNumberWidth, kLargestNumber);
  const auto c = usual_number(colors, kNumberWidth, kLargestNumber);
  // Tested before the first assignment, so a refused record leaves these fields as they were.
  if (!size || !date || !h || !v || !c) return false;
  into.size_low = static_cast<std::uint32_t>(*size);
  // A size of 5000000000 is kept as high 1 and low 705032704.
  into.size_high = static_cast<std::uint16_t>(*size >> 32);
  into.horizontal = static_cast<std::uint16_t>(*h);
  into.vertical = static_cast<std::uint16_t>(*v);
  into.colors = static_cast<std::uint16_t>(*c);
  // This replaces the whole word, so a holder sets its marks after packing, as NameIndex::add
  // does.
  into.date = *date;
  return true;
}

}  // namespace

bool PackedRecord::pack(const PictureRecord& record, PackedRecord& into) {
  into.name = name_number(record.filename);
  return pack_values(record.filesize, record.filedate, record.horizontal, record.vertical,
                     record.colors, into);
}

bool PackedRecord::pack_stored(const std::array<std::string_view, 6>& columns, PackedRecord& into) {
  constexpr std::array<std::size_t, 6> kWidths = {kFilenameWidth, kFilesizeWidth, kFiledateWidth,
                                                  kNumberWidth,   kNumberWidth,   kNumberWidth};
  // Unpacking writes full widths, so a shorter or longer column would not come back as it was.
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].size() != kWidths[c]) return false;
  into.name = name_number(columns[0]);
  return pack_values(columns[1], columns[2], columns[3], columns[4], columns[5], into);
}

void PackedRecord::unpack(PictureRecord& into) const {
  put_name(into.filename, name);
  put_number(into.filesize, std::uint64_t{size_high} << 32 | size_low, kFilesizeWidth);
  // Without the mask, the holder's marks would be read as part of the date's digits.
  put_date(into.filedate, date & kDateBits);
  put_number(into.horizontal, horizontal, kNumberWidth);
  put_number(into.vertical, vertical, kNumberWidth);
  put_number(into.colors, colors, kNumberWidth);
}
