// Scratch boards for pixtal made in tests.
#include "tests/support/picture_board.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "tests/support/gif_files.h"

namespace testing_support {

// Makes the files of a board on disk and runs pixtal there. Pictures are written one at a time
// with a chosen size and date, while configuration, folders and DIR files go through write_board,
// which write_configuration fills in for the usual case. The board must be written before
// run_pixtal, which reads it from the board's folder and passes a fixed clock and time zone.
void write_picture(const ScratchDir& board, const Picture& picture) {
  board.make_dir(std::filesystem::path(picture.path).parent_path().string());
  write_sparse_gif(board.at(picture.path),
                   gif_bytes(picture.width, picture.height, packed_for_colours(picture.colours), 13,
                             picture.version),
                   picture.size);
  // A tm counts years from 1900 and months from 0, so June 1990 is 90 and 5. timegm takes the
  // fields as UTC, whatever the test's own time zone.
  std::tm when{};
  when.tm_year = picture.year - 1900;
  when.tm_mon = picture.month - 1;
  when.tm_mday = picture.day;
  when.tm_hour = 12;
  const std::time_t at = timegm(&when);
  // Access and modification time are both set, and only after the file is written, since writing
  // would date it anew.
  timespec times[2] = {{at, 0}, {at, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, board.at(picture.path).c_str(), times, 0), 0) << picture.path;
}

void write_board(const std::string& folder, const BoardFiles& board) {
  namespace fs = std::filesystem;
  auto write = [&folder](const std::string& name, const std::string& bytes) {
    // A name without a folder has the board folder itself as parent, which is then made if needed.
    const fs::path path = fs::path(folder) / name;
    fs::create_directories(path.parent_path());
    write_file(path.string(), bytes);
  };
  if (!board.config.empty()) write("PIXTAL.CFG", crlf_lines(board.config));
  // Written even when the list is empty, unlike PIXTAL.CFG.
  write("PIXTALO.CFG", crlf_lines(board.dir_list));
  for (const std::string& name : board.folders) fs::create_directories(fs::path(folder) / name);
  for (const auto& [name, bytes] : board.files) write(name, bytes);
}

std::vector<std::string> configuration_lines(const std::string& style,
                                             const std::vector<std::string>& folders,
                                             const std::string& title,
                                             const std::string& colour_style) {
  // The lines are told apart by position: seven fixed ones, then the folders from the eighth on.
  std::vector<std::string> lines = {"PIXTALO.CFG", title, style, "32", "Sub", "IBM", colour_style};
  lines.insert(lines.end(), folders.begin(), folders.end());
  return lines;
}

void write_configuration(const ScratchDir& board, int style,
                         const std::vector<std::string>& folders,
                         const std::vector<std::string>& dir_files,
                         const std::string& colour_style) {
  write_board(board.path(),
              {configuration_lines(std::to_string(style), folders, "Title", colour_style),
               dir_files,
               {},
               {}});
}

RunResult run_pixtal(const ScratchDir& board) {
  return run(executable("pixtal"), {"PIXTAL.CFG"}, board.path(), {},
             {"TZ=UTC", "SOURCE_DATE_EPOCH=644220000", "LC_ALL=C"});
}

std::string dir_entry(const std::string& name, std::uint64_t size, const std::string& date,
                      const std::string& description) {
  std::string line = name;
  // This cuts as well as pads: a name of 14 characters loses its last two.
  line.resize(12, ' ');
  std::string digits = std::to_string(size);
  // 1234 gets five blanks before it. A size of ten digits is not cut and moves the rest of the
  // line one column right.
  if (digits.size() < 9) line.append(9 - digits.size(), ' ');
  return line + digits + "  " + date + "  " + description;
}

}  // namespace testing_support
