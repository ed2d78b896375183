// Test support: a scratch board for pixtal: the two configuration files, DIR files and GIF
// pictures of any file size (sparse beyond their header) and date, and pixtal run on it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch.h"

namespace testing_support {

struct Picture {
  std::string path;  // relative to the board, e.g. "PICS/SUN.GIF"
  std::uint16_t width, height;
  int colours;
  std::uint64_t size;
  int year, month, day;  // the file's date, at noon UTC
  std::string version = "89a";
};

// Writes the picture's 13 header bytes, makes the file `size` bytes long without writing them, but
// for its last byte, the trailer (a whole GIF), and dates it.
void write_picture(const ScratchDir& board, const Picture& picture);

// A board's files, written in this order: PIXTAL.CFG's lines (none: no PIXTAL.CFG, as for pix-off
// alone), PIXTALO.CFG's lines, the folders (made empty) and every other file by its path in the
// board.
struct BoardFiles {
  std::vector<std::string> config;
  std::vector<std::string> dir_list;
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, std::string>> files;
};

// Writes the board's files into `folder` (making the folders they need), CR LF after every line
// of the two configuration files.
void write_board(const std::string& folder, const BoardFiles& board);

// PIXTAL.CFG's lines: PIXTALO.CFG, the title, the report style, bar column 32, "Sub", IBM rules,
// the colour style and the picture folders.
std::vector<std::string> configuration_lines(const std::string& style,
                                             const std::vector<std::string>& folders,
                                             const std::string& title = "Title",
                                             const std::string& colour_style = "ANSI");

// PIXTAL.CFG with the report style, bar column 32, IBM rules, the colour style and the folders;
// PIXTALO.CFG listing the DIR files.
void write_configuration(const ScratchDir& board, int style,
                         const std::vector<std::string>& folders,
                         const std::vector<std::string>& dir_files,
                         const std::string& colour_style = "ANSI");

// pixtal PIXTAL.CFG in the board, with TZ=UTC and the report clock at 06-01-1990 06:00:00.
RunResult run_pixtal(const ScratchDir& board);

// The DIR entry line of a picture: name in 12 columns, size right-aligned to column 21, date
// MM-DD-YY, description.
std::string dir_entry(const std::string& name, std::uint64_t size, const std::string& date,
                      const std::string& description);

}  // namespace testing_support
