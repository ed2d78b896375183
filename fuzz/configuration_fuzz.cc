// Fuzz target: the configuration reader over both files, in a scratch folder with a model-only
// console. The input is the first configuration file, a zero byte, and the second one, which is
// written under the name the first file's line 1 gives when that is an 8.3 name. DIR1 and DIR2
// exist on the board.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/dos_files.h"
#include "files/dos_names.h"
#include "fuzz/fuzz_folder.h"
#include "process/fault.h"
#include "reporter/checked_error.h"
#include "reporter/configuration.h"
#include "reporter/run_state.h"

namespace {

// Rebuilds the board for each input, splits the input at its first zero byte, and lets
// read_configuration fill the settings of a RunState. A normal return is held to ranges and to
// files that exist, while a CheckedError or a Fault is held to its message. Both paths then meet
// the same checks on the folder. The folder outlives a run, so the name of the second file is kept
// between runs.
std::string first_line(std::string_view bytes) {
  std::string line(bytes.substr(0, bytes.find('\n')));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  fuzz_support::enter_scratch_folder();
  static std::string second_name;
  // The last input's second file would otherwise still be there, and the result would depend on
  // earlier inputs.
  if (!second_name.empty()) unlink(second_name.c_str());
  second_name.clear();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view first = input.substr(0, zero);
  // Without a zero byte the whole input is the first file and the second is empty.
  const std::string_view second =
      zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  fuzz_support::write_file("PIXTAL.CFG", first);
  fuzz_support::write_file("DIR1", "");
  fuzz_support::write_file("DIR2", "PIC.GIF\r\n");
  const std::string name = first_line(first);
  // These names are taken: writing the second file there would replace the first one or a DIR
  // file, or leave a PIXTAL.$$1 that the check for work files would blame on the reader.
  if (dos::is_short_name(name) && !dos::equal_folded(name, "PIXTAL.CFG") &&
      !dos::equal_folded(name, "DIR1") && !dos::equal_folded(name, "DIR2") &&
      !dos::upper_case(name).starts_with("PIXTAL.$$")) {
    second_name = name;
    fuzz_support::write_file(second_name, second);
  }

  Console console;
  RunState state(console);
  state.settings.config_name = "PIXTAL.CFG";
  try {
    read_configuration(state);
    const RunSettings& s = state.settings;
    // A failed require aborts rather than throws, so the handlers below cannot swallow it.
    require(!state.settings.gif_dirs.empty(), "at least one folder");
    require(s.report_selection >= -31 && s.report_selection <= 31 && s.report_selection != -16,
            "report selection checked with the other settings, -16 made 16");
    for (const std::string& folder : state.settings.gif_dirs)
      require(folder == dos::upper_case(folder), "folders upper-cased");
    require(s.bar_column >= 1 && s.bar_column <= 49, "bar column from 1 to 49");
    require(dos::file_exists(s.dir_list_name) && !dos::has_wildcards(s.dir_list_name),
            "the second file exists");
  } catch (const CheckedError& error) {
    require(error.first.starts_with("ERROR") || error.first.starts_with("Error"),
            "an error the program tests for gives its message");
  } catch (const Fault& fault) {
    require(*fault.what() != '\0', "a fault names its cause");
  }
  require(fuzz_support::read_file("DIR2") == "PIC.GIF\r\n", "DIR files untouched");
  require(!fuzz_support::exists("PIXTAL.$$1") && !fuzz_support::exists("PIXTAL.$$3"),
          "no work file left");
  return 0;
}
