#include "reporter/name_index.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// A right-aligned column's value as one number, when the stored text is blanks and then digits
// without a leading zero: then the number gives the stored text back.
std::optional<std::uint64_t> usual_number(std::string_view text, std::size_t width,
                                          std::uint64_t largest) {
  text = text.substr(0, width);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(first);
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
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::fill(start, at, ' ');
}

void put_date(std::string& column, std::uint32_t yyyymmdd) {
  column.resize(kFiledateWidth);
  char* const text = column.data();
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

}  // namespace

void NameIndex::add(const PictureRecord& record) {
  Entry entry{};
  entry.name = name_number(record.filename);
  constexpr std::uint64_t kLargestNumber = std::numeric_limits<std::uint16_t>::max();
  const auto size = usual_number(record.filesize, kFilesizeWidth, (std::uint64_t{1} << 48) - 1);
  const auto date = usual_date(record.filedate);
  const auto horizontal = usual_number(record.horizontal, kNumberWidth, kLargestNumber);
  const auto vertical = usual_number(record.vertical, kNumberWidth, kLargestNumber);
  const auto colors = usual_number(record.colors, kNumberWidth, kLargestNumber);
  if (size && date && horizontal && vertical && colors) {
    entry.size_low = static_cast<std::uint32_t>(*size);
    entry.size_high = static_cast<std::uint16_t>(*size >> 32);
    entry.horizontal = static_cast<std::uint16_t>(*horizontal);
    entry.vertical = static_cast<std::uint16_t>(*vertical);
    entry.colors = static_cast<std::uint16_t>(*colors);
    entry.date_and_marks = *date | kUsual;
  }
  if (sorted_ && !entries_.empty() && entries_.back().name > entry.name) sorted_ = false;
  entries_.push_back(entry);
}

void NameIndex::sort() {
  if (sorted_) return;
  // Equal names in any order: a name of more than one record is answered by the store.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  sorted_ = true;
  next_ = 0;
}

std::size_t NameIndex::first_at_or_above(std::uint64_t name) {
  sort();
  // DIR files list their pictures mostly in name order: the name is often a few entries on from
  // the last one, where a few steps are cheaper than a search.
  std::size_t at = next_;
  if (at == 0 || entries_[at - 1].name < name) {
    for (int steps = 0; steps < 4 && at < entries_.size() && entries_[at].name < name; ++steps)
      ++at;
    if (at == entries_.size() || entries_[at].name >= name) return next_ = at;
  }
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                      [](const Entry& e, std::uint64_t n) { return e.name < n; });
  return next_ = static_cast<std::size_t>(found - entries_.begin());
}

void NameIndex::remove(std::uint64_t name) {
  for (auto at = entries_.begin() + static_cast<std::ptrdiff_t>(first_at_or_above(name));
       at != entries_.end() && at->name == name; ++at) {
    if (!at->removed()) ++removed_;
    at->date_and_marks |= kRemoved;
  }
}

NameIndex::Found NameIndex::find(std::uint64_t name, PictureRecord& record) {
  const Entry* found = nullptr;
  for (auto at = entries_.begin() + static_cast<std::ptrdiff_t>(first_at_or_above(name));
       at != entries_.end() && at->name == name; ++at) {
    if (at->removed()) continue;
    // Which was stored first the store knows.
    if (found) return Found::in_store;
    found = &*at;
  }
  if (!found) return Found::none;
  if (!found->usual()) return Found::in_store;
  put_name(record.filename, found->name);
  put_number(record.filesize, found->size(), kFilesizeWidth);
  put_date(record.filedate, found->date());
  put_number(record.horizontal, found->horizontal, kNumberWidth);
  put_number(record.vertical, found->vertical, kNumberWidth);
  put_number(record.colors, found->colors, kNumberWidth);
  return Found::record;
}

std::vector<std::uint64_t> NameIndex::repeated() {
  sort();
  std::vector<std::uint64_t> names;
  std::size_t kept = 0;  // records of the name at hand not removed
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0 && entries_[i].name != entries_[i - 1].name) kept = 0;
    if (!entries_[i].removed() && ++kept == 2) names.push_back(entries_[i].name);
  }
  return names;
}
