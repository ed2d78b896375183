// The work file PIXTAL.$$3: the lines of the DIR file being annotated, one 80-byte record per line
// (a 16-bit little-endian length, the characters, padding), read back by line number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_files.h"

class DirWorkFile {
 public:
  static constexpr std::size_t kRecordSize = 80;
  static constexpr std::size_t kLongestLine = kRecordSize - 2;

  // Creates the work file empty, for the copy of a DIR file.
  void create();
  // Opens the work file as it was left by the copy.
  void open();
  // Stores line n (from 1); the line has at most kLongestLine characters.
  void put(std::int64_t n, std::string_view line);
  // Line n; an empty line beyond the end of the file. The text stays valid until the next call.
  std::string_view line(std::int64_t n);
  // The number of whole records.
  std::int64_t line_count();
  void close();

 private:
  dos::RecordFile file_;
  std::string record_;
};

// The work file's name in the current directory.
inline constexpr std::string_view kDirWorkFileName = "PIXTAL.$$3";
