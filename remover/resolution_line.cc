// The five-condition test for a resolution line.
#include "remover/resolution_line.h"

namespace {

constexpr std::size_t kBarIndex = 31;      // column 32
constexpr std::size_t kBracketIndex = 33;  // column 34

}  // namespace

bool is_resolution_line(std::string_view line) {
  if (line.find('|') != kBarIndex) return false;
  if (line.find('[') != kBracketIndex) return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos || close <= kBracketIndex) return false;
  if (line[line.find_last_not_of(' ')] != ']') return false;
  std::size_t x = line.find('x');
  return x != std::string_view::npos && x > kBracketIndex && x < close;
}
