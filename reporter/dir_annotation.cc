// The DIR file annotation: every GIF entry whose picture is in the table gets its resolution tag,
// appended to the last line of its description or on a separate tag line below it.
#include "reporter/dir_annotation.h"

#include <string>

#include "common/dos_files.h"
#include "common/dos_names.h"
#include "common/fault.h"
#include "common/file_rewrite.h"
#include "common/text_files.h"
#include "reporter/configuration.h"
#include "reporter/dir_work_file.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr std::int64_t kMostDirLines = 32767;
constexpr std::uint64_t kLongestEmptyDirFile = 44;
constexpr std::size_t kTaggedLineLength = 78;

bool is_continuation_line(std::string_view line) {
  return line.find('|') != std::string_view::npos || (!line.empty() && line.front() == ' ');
}

// The name a DIR file is opened by: DOS ignores trailing blanks in a file name, and the check
// pass of the configuration looked the file up without them.
std::string file_name_of(std::string_view name) {
  return trim_right(name);
}

[[noreturn]] void dir_line_fault(std::string_view name, std::int64_t line_number,
                                 std::string_view what) {
  fault("DIR file " + std::string(name) + ", line " + std::to_string(line_number) + ": " +
        std::string(what));
}

// Copies the DIR file into the work file, one record per line, each line less a leading "@X"
// colour code. Every limit of the work file is met here, before the DIR file is rewritten.
void copy_to_work_file(dos::LineReader& dir_file, std::string_view name) {
  DirWorkFile work_file;
  work_file.create();
  std::string line;
  std::int64_t line_number = 0;
  while (dir_file.read_line(line)) {
    ++line_number;
    if (line_number > kMostDirLines) {
      dir_line_fault(name, line_number, "more than 32767 lines in a DIR file");
    }
    // Every leading colour code goes, not only the first: a line still beginning with "@X" would
    // lose four more characters on each later run.
    while (line.starts_with("@X")) {
      if (line.size() < 4) {
        dir_line_fault(name, line_number, "a line beginning \"@X\" has fewer than 4 characters");
      }
      line.erase(0, 4);
    }
    if (line.size() > DirWorkFile::kLongestLine) {
      dir_line_fault(name, line_number,
                     "line longer than 78 characters (" + std::to_string(line.size()) + ")");
    }
    work_file.put(line_number, line);
  }
  work_file.close();
  dir_file.close();
}

// The rewrite of one DIR file from its work file.
class Annotator {
 public:
  Annotator(RunState& state, DirWorkFile& work_file, dos::FileRewrite& dir_file)
      : state_(state), work_file_(work_file), dir_file_(dir_file) {}

  void run() {
    const std::int64_t n = work_file_.line_count();
    for (std::int64_t i = 1; i <= n; ++i) {
      show_count(state_.console, i);
      const std::string line = trim_right(work_file_.line(i));
      if (is_gif_entry_line(line)) {
        process_gif_entry(i, line);
      } else {
        dir_file_.write_line(line);
      }
    }
  }

 private:
  std::string read_line(std::int64_t n) { return trim_right(work_file_.line(n)); }

  // The description block that starts with the entry at line i; leaves i at its last line.
  void process_gif_entry(std::int64_t& i, const std::string& entry_line) {
    std::string base_name = trim_right(std::string_view(entry_line).substr(0, 12));
    base_name.resize(base_name.size() - 4);
    state_.table.move_first();
    state_.table.seek_equal(base_name);
    if (state_.table.at_end()) {
      dir_file_.write_line(entry_line);
      return;
    }
    const PictureRecord record = state_.table.retrieve();
    tag_ = "[" + trim(record.horizontal) + "x" + trim(record.vertical) + "x" + trim(record.colors) +
           "]";
    tag_start_ = 79 - static_cast<int>(tag_.size());
    const std::size_t append_limit = tag_start_ - 1;

    std::int64_t count = 0;
    while (is_continuation_line(read_line(i + count + 1))) ++count;
    if (count > 0) {
      dir_file_.write_line(entry_line);
      for (std::int64_t j = i + 1; j < i + count; ++j) dir_file_.write_line(read_line(j));
    }
    const std::int64_t last = i + count;
    const std::string last_line = count > 0 ? read_line(last) : entry_line;

    if (last_line.size() < kTaggedLineLength) {
      if (last_line.size() < append_limit) {
        std::string tagged = last_line;
        tagged.resize(append_limit, ' ');
        dir_file_.write_line(tagged + tag_);
      } else {
        write_tag_line(last_line);
      }
    } else if (last_line.substr(kTaggedLineLength - 1) == "]" &&
               last_line.find(tag_) != std::string::npos) {
      dir_file_.write_line(last_line);
    } else {
      write_tag_line(last_line);
    }
    i = last;
  }

  void write_tag_line(const std::string& line) {
    dir_file_.write_line(line);
    std::string tag_line(kTaggedLineLength, ' ');
    tag_line.at(state_.settings.bar_column - 1) = '|';
    tag_line.replace(tag_start_ - 1, tag_.size(), tag_);
    dir_file_.write_line(tag_line);
  }

  RunState& state_;
  DirWorkFile& work_file_;
  dos::FileRewrite& dir_file_;
  std::string tag_;
  int tag_start_ = 0;
};

void annotate_dir_file(RunState& state, const std::string& name) {
  Console& console = state.console;
  console.new_line();
  console.print("Processing DIR file " + name + ":");
  move_to_status_column(console);

  const std::string file_name = file_name_of(name);
  dos::LineReader dir_file;
  dir_file.open_or_fault(file_name, /*stop_at_ctrl_z=*/true);
  const auto length = dos::file_length(file_name);
  if (!length) system_fault("cannot find the length of", file_name);
  if (*length <= kLongestEmptyDirFile) {
    dir_file.close();
    console.new_line();
    console.print_line("   DIR file " + name + " was empty.  No resolutions to add there.");
    return;
  }
  copy_to_work_file(dir_file, name);
  console.print_line("DONE");

  console.print_line("Adding resolutions to " + name);
  console.print("     Processing Line:");
  DirWorkFile work_file;
  work_file.open();
  {
    dos::FileRewrite rewrite(file_name);
    Annotator(state, work_file, rewrite).run();
    work_file.close();
    rewrite.commit();
  }
  if (!dos::delete_file(dos::own_file(kDirWorkFileName)))
    system_fault("cannot delete", kDirWorkFileName);
  show_done(console, "DONE      ");
}

}  // namespace

bool is_gif_entry_line(std::string_view line) {
  return !line.empty() && line.front() != ' ' && line.find('|') == std::string_view::npos &&
         line.substr(0, 12).find(".GIF") != std::string_view::npos;
}

void read_dir_list(RunState& state) {
  Console& console = state.console;
  const std::string& list_name = state.settings.dir_list_name;
  state.list.empty_slots();
  console.new_line();
  console.print("Processing configuration file " + list_name + ":");

  state.list.reset_count();
  for (std::string& name : read_dir_names(list_name)) {
    state.list.count_up();
    state.list.slot(state.list.list_count()) = std::move(name);
  }
  move_to_status_column(console);
  console.print_line("DONE");
}

void annotate_dir_files(RunState& state) {
  state.console.print_line("DONE");
  read_dir_list(state);
  for (int k = 1; k <= state.list.list_count(); ++k) annotate_dir_file(state, state.list.slot(k));
  state.table.close_table();
  state.console.new_line();
}
