// Test support: the sample board in a scratch folder, and folder snapshots.
#include "tests/support/sample_board.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

// Copies the sample board with fixed picture dates, and records a folder tree as a map that can be
// compared with a later one. The copy comes first and the dates after it, since the dates are set
// on the copied files by name. Both inputs are found below PIXTAL_SOURCE_DIR through source_path.
std::string source_path(const std::string& relative) {
  return std::string(PIXTAL_SOURCE_DIR) + "/" + relative;
}

void copy_sample_board(const ScratchDir& board) {
  copy_sample_board(board.path());
}

// The ASSERT macros return from this function alone, so a caller runs on after a failure unless it
// checks for one.
void copy_sample_board(const std::string& board) {
  fs::create_directories(board);
  fs::copy(source_path("examples/board"), board, fs::copy_options::recursive);
  std::ifstream dates(source_path("examples/picture-dates"));
  ASSERT_TRUE(dates) << "cannot read examples/picture-dates";
  std::string line;
  int count = 0;
  while (std::getline(dates, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    // Zeroed because get_time fills in just the fields its format names, while timegm reads others
    // too.
    std::tm when{};
    fields >> name >> std::get_time(&when, "%Y-%m-%d %H:%M:%S");
    ASSERT_FALSE(fields.fail()) << "bad line in examples/picture-dates: " << line;
    timespec times[2] = {{timegm(&when), 0}, {timegm(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (board + "/" + name).c_str(), times, 0), 0) << name;
    ++count;
  }
  // Without this, a dates file holding nothing but comments would pass with no date set.
  ASSERT_GT(count, 0);
}

std::map<std::string, FileState> folder_snapshot(const std::string& folder) {
  std::map<std::string, FileState> snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    // lstat describes a link itself, so a link is recorded by its own mode and time, with bytes
    // left empty.
    if (lstat(entry.path().c_str(), &st) != 0) {
      ADD_FAILURE() << "cannot stat " << entry.path();
      continue;
    }
    FileState state;
    state.folder = S_ISDIR(st.st_mode);
    state.mode = st.st_mode;
    // Widened before the multiplication, so the product is computed in 64 bits: 2 s and 5 ns
    // become 2000000005.
    state.modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) state.bytes = read_file(entry.path().string());
    snapshot[fs::relative(entry.path(), folder).string()] = state;
  }
  return snapshot;
}

}  // namespace testing_support
