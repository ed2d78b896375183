// Fuzz target: the remover's line rules and the rebuild of one DIR file. A true resolution line at
// column 34, written out by its conditions, is always removed; a line that is cut loses only a tag
// and blanks at its end; the rebuilt file holds every other line byte for byte, in order, each
// ending in CR LF, then the bytes from a Ctrl-Z on as they stand, and the work file is gone. A
// file with nothing to take out keeps its bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "fuzz/fuzz_folder.h"
#include "process/fault.h"
#include "remover/remover.h"
#include "remover/resolution_line.h"

namespace {

// Columns from 1; 0 when the character is absent.
std::size_t column_of(std::string_view line, char c, std::size_t from_column = 1) {
  for (std::size_t k = from_column; k <= line.size(); ++k) {
    if (line[k - 1] == c) return k;
  }
  return 0;
}

// The first "|" in column 32, the first "[" in column 34 and no "x" or "]" before it, and from
// column 34 "[" digits "x" digits "x" digits "]", then blanks.
bool resolution_line_by_conditions(std::string_view line) {
  if (column_of(line, '|') != 32 || column_of(line, '[') != 34) return false;
  const std::size_t x = column_of(line, 'x'), bracket = column_of(line, ']');
  if ((x != 0 && x < 34) || (bracket != 0 && bracket < 34)) return false;
  std::string_view rest = line.substr(33);
  rest = rest.substr(0, rest.find_last_not_of(' ') + 1);
  if (rest.empty() || rest.front() != '[') return false;
  std::size_t k = 1;
  for (char after : {'x', 'x', ']'}) {
    std::size_t digits = 0;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') ++k, ++digits;
    if (digits == 0 || k >= rest.size() || rest[k] != after) return false;
    ++k;
  }
  return k == rest.size();
}

// The lines of a DIR file as DOS reads it: to the first Ctrl-Z, split at LF, a CR before the LF
// dropped; a last line without LF counts (a CR at its very end dropped).
std::vector<std::string> lines_of(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  fuzz_support::enter_scratch_folder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = lines_of(input);
  std::string expected;
  bool changes = false;
  for (const std::string& line : lines) {
    bool resolution = is_resolution_line(line);
    if (resolution_line_by_conditions(line)) require(resolution, "a true resolution line goes");
    changes = changes || resolution;
    if (resolution) continue;
    const std::optional<std::string> cut = without_appended_tag(line);
    if (cut) {
      require(line.size() >= cut->size() + 8, "a cut takes a blank and a tag at least");
      changes = true;
    }
    expected += (cut ? *cut : line) + "\r\n";
  }
  // The bytes from a Ctrl-Z on stay as they stand.
  if (input.find('\x1a') != std::string::npos) expected += input.substr(input.find('\x1a'));
  if (!changes) expected = input;

  fuzz_support::write_file("DIR1", input);
  Console console;
  try {
    strip_dir_file(console, "DIR1");
  } catch (const Fault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    require(false, "no fault on a readable DIR file");
  }
  require(fuzz_support::read_file("DIR1") == expected, "kept lines byte for byte");
  require(!fuzz_support::exists(std::string(kWorkFile)), "the work file deleted");
  return 0;
}
