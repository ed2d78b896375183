// Fuzz target: the annotation of one DIR file against a small picture table. The first input
// byte chooses the bar column, the rest is the DIR file. Checked: no fault; a second run changes
// nothing; nothing but tags of the annotation's layout changes, and every block of a picture in
// the table carries exactly its tag.
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "console/console.h"
#include "fuzz/fuzz_folder.h"
#include "process/fault.h"
#include "reporter/configuration.h"
#include "reporter/dir_annotation.h"
#include "reporter/run_state.h"
#include "tests/support/dir_annotation_testing.h"

namespace {

struct Picture {
  const char* name;
  const char* horizontal;
  const char* vertical;
  const char* colors;
};

constexpr Picture kPictures[] = {
    {"PIC", "640", "480", "256"},    {"A", "1", "1", "2"},
    {"FLAG", "12", "34", "16"},      {"ABCDEFGH", "9999", "9999", "9999"},
    {"SUNSET", "1024", "768", "16"},
};

const std::map<std::string, annotation_testing::TaggedPicture>& tags() {
  static const std::map<std::string, annotation_testing::TaggedPicture> tags = [] {
    std::map<std::string, annotation_testing::TaggedPicture> t;
    // The table's seek ignores trailing blanks of the key, so "A       .GIF" is picture A too.
    for (const Picture& p : kPictures) {
      for (std::string key = p.name; key.size() <= 8; key += ' ')
        t[key] = {std::string("[") + p.horizontal + "x" + p.vertical + "x" + p.colors + "]",
                  "1000"};
    }
    return t;
  }();
  return tags;
}

// The board: the picture table with index "F" and the list DIRS.LST naming DIR1.
RunState& board() {
  static Console console;
  static RunState* state = [] {
    fuzz_support::enter_scratch_folder();
    auto* s = new RunState(console);
    s->settings.dir_list_name = "DIRS.LST";
    fuzz_support::write_file("DIRS.LST", "DIR1\r\n");
    for (const Picture& p : kPictures)
      s->table.add({p.name, "1000", "90/05/26", p.horizontal, p.vertical, p.colors});
    s->table.close();
    return s;
  }();
  return *state;
}

// One annotation phase; false after a fault, which leaves the work file behind.
bool annotate(RunState& state, int bar_column) {
  state.settings.bar_column = bar_column;
  state.console.clear_screen();
  try {
    state.dir_files = read_dir_names(state.settings.dir_list_name);
    DirPlan plan = plan_dir_files(state.dir_files);
    annotate_dir_files(state, plan, *rewrite_destination(state.lock));
    return true;
  } catch (const Fault&) {
    state.table.close();
    unlink("PIXTAL.$$3");
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  if (size == 0) return 0;
  RunState& state = board();
  const int bar_column = 1 + data[0] % 49;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz_support::write_file("DIR1", input);

  require(annotate(state, bar_column), "no line stops the run");
  const std::string once = fuzz_support::read_file("DIR1");
  bool holds_entry = false;
  for (const std::string& line : annotation_testing::lines_as_read(input))
    holds_entry = holds_entry || annotation_testing::is_gif_entry(line);
  if (input.size() <= 44 && !holds_entry) {
    require(once == input, "an empty DIR file is left alone");
    return 0;
  }
  const std::string violation = annotation_testing::check_annotation(input, once, tags());
  if (!violation.empty()) {
    std::fprintf(stderr, "%s\n", violation.c_str());
    require(false, "annotation properties");
  }
  require(annotate(state, bar_column), "the second run ends normally");
  require(fuzz_support::read_file("DIR1") == once, "a second run changes nothing");
  require(!fuzz_support::exists("PIXTAL.$$3"), "no work file left");
  return 0;
}
