// DOS 8.3 names and the DOS wildcard rules: pure text, no disk.
#include "files/dos_names.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace dos {

namespace {

char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bytes no DOS name holds, one entry a byte: every name of a searched folder is tested.
constexpr std::array<bool, 256> forbidden_bytes() {
  std::array<bool, 256> table{};
  for (int c = 0; c <= ' '; ++c) table[c] = true;
  table[0x7F] = true;
  for (char c : std::string_view("\"*+,/:;<=>?[\\]|")) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kForbidden = forbidden_bytes();

bool is_forbidden(unsigned char c) {
  return kForbidden[c];
}

// The 11 blank-filled positions of a name or pattern: 8 of the name part, 3 of the extension.
using Positions = std::array<char, 11>;

// Fills `count` positions from `part`; a * fills the rest with ? and ends the part.
void fill_part(std::string_view part, char* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = ' ';
  for (std::size_t i = 0; i < count && i < part.size(); ++i) {
    if (part[i] == '*') {
      for (; i < count; ++i) out[i] = '?';
      return;
    }
    out[i] = fold(part[i]);
  }
}

Positions pattern_positions(std::string_view pattern) {
  Positions positions;
  std::size_t dot = pattern.find('.');
  std::string_view name = pattern.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  fill_part(name, positions.data(), 8);
  fill_part(extension, positions.data() + 8, 3);
  return positions;
}

// 1 to 8 characters, then optionally a dot and 0 to 3 more, and no second dot.
bool has_short_shape(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::size_t name_length = dot == std::string_view::npos ? name.size() : dot;
  if (name_length < 1 || name_length > 8) return false;
  return dot == std::string_view::npos ||
         (name.size() - dot - 1 <= 3 && name.find('.', dot + 1) == std::string_view::npos);
}

// The `count` bytes from `from` to `to` (the same place or apart), their letters a to z in
// capitals. Eight at a time: every listing line is read in capitals. A byte a to z (its top bit
// clear, at least 'a' and at most 'z') gets its 0x20 bit cleared; no byte carries into the next.
void fold_letters(const char* from, char* to, std::size_t count) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x80 * kOnes;
  std::size_t at = 0;
  for (; count - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + at, 8);
    const std::uint64_t low = word & ~kTops;
    const std::uint64_t from_a = low + (0x80 - 'a') * kOnes;
    const std::uint64_t past_z = low + (0x80 - 'z' - 1) * kOnes;
    word ^= (from_a & ~past_z & ~word & kTops) >> 2;
    std::memcpy(to + at, &word, 8);
  }
  for (; at < count; ++at) to[at] = fold(from[at]);
}

}  // namespace

std::string upper_case(std::string_view text) {
  std::string result(text);
  upper_case_in_place(result);
  return result;
}

void upper_case_in_place(std::string& text) {
  fold_letters(text.data(), text.data(), text.size());
}

void upper_case(std::string_view text, std::string& out) {
  out.resize(text.size());
  fold_letters(text.data(), out.data(), text.size());
}

bool equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool is_short_name(std::string_view name) {
  if (!has_short_shape(name)) return false;
  const std::size_t dot = name.find('.');
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i != dot && is_forbidden(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // A name that does not fit 8.3 has no DOS form to compare.
  if (!has_short_shape(name)) return false;
  const std::size_t dot = name.find('.');
  const std::size_t name_length = dot == std::string_view::npos ? name.size() : dot;

  Positions want = pattern_positions(pattern);
  Positions have;
  fill_part(name.substr(0, name_length), have.data(), 8);
  fill_part(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1),
            have.data() + 8, 3);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

std::string_view directory_part(std::string_view name) {
  std::size_t last = name.find_last_of("\\/:");
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view final_part(std::string_view name) {
  std::size_t last = name.find_last_of("\\/:");
  return last == std::string_view::npos ? name : name.substr(last + 1);
}

}  // namespace dos
