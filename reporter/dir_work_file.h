// The work file PIXTAL.$$3: the lines of the DIR file being annotated, in 80-byte records read
// back in order from a remembered place. A line of up to 78 bytes takes one record (a 16-bit
// little-endian length, the bytes, padding); a longer one runs on through the records after it,
// the top bit of the length marking a record that the next one continues. The records are also
// held in memory while they fit (at most a few MiB), so that reading them back in order costs no
// system call; a longer file is read back from the disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/text_files.h"

// The work file's name in the current directory.
inline constexpr std::string_view kDirWorkFileName = "PIXTAL.$$3";

class DirWorkFile {
 public:
  // `name`: where the work file is (a check keeps it in its private folder).
  explicit DirWorkFile(std::string name = std::string(kDirWorkFileName)) : name_(std::move(name)) {}

  static constexpr std::size_t kRecordSize = 80;
  static constexpr std::size_t kPieceSize = kRecordSize - 2;
  // The records made and written a block at a time, and the most records held in memory.
  static constexpr std::size_t kRecordsMade = 4096;  // 320 kB, a whole number of pages
  static constexpr std::size_t kBlocksHeld = 16;
  static constexpr std::size_t kMostRecordsHeld = kRecordsMade * kBlocksHeld;

  // Creates the work file empty, for the copy of a DIR file.
  void create();
  // Opens the work file as it was left by the copy (by this object, or by another: then it is
  // read from the disk).
  void open();
  // Stores the next line of the DIR file, of any length; the lines are in the file by close().
  void append(std::string_view line) {
    // Most lines take one record, in the block being made.
    if (line.size() <= kPieceSize && made_ != nullptr && made_length_ < kBlockBytes) {
      char* record = made_ + made_length_;
      made_length_ += kRecordSize;
      ++records_;
      std::memset(record, ' ', kRecordSize);  // of a known size: a few stores
      record[0] = static_cast<char>(line.size());
      record[1] = 0;
      if (!line.empty()) std::memcpy(record + 2, line.data(), line.size());
      return;
    }
    append_further(line);
  }
  // The line whose first record is `place` (the first line is at place 1); `place` moves on to
  // the next line. False at the end of the file. The line is borrowed while borrows_moved()
  // stays as it was.
  bool borrow_line(std::int64_t& place, std::string_view& line) {
    std::string_view record;
    if (!borrow_record(place, record)) return false;
    ++place;
    // Most lines take one record: borrowed as they stand in it.
    const unsigned word = length_word(record);
    if ((word & kContinued) != 0) return borrow_long_line(place, record, line);
    line = std::string_view(record.data() + 2, std::min<std::size_t>(word, kPieceSize));
    return true;
  }
  // As borrow_line, into `line`: the lines borrowed stay as they are.
  bool read_line(std::int64_t& place, std::string& line);
  // Grows when lines borrowed before may have gone (the records read anew, a line of several
  // records borrowed after another).
  std::uint64_t borrows_moved() const { return file_.cache_fills() + long_lines_; }
  void close();
  const std::string& name() const { return name_; }

 private:
  static constexpr std::size_t kBlockBytes = kRecordsMade * kRecordSize;
  bool borrow_record(std::int64_t n, std::string_view& record) {
    if (!reading_held_) return file_.borrow(n, record);
    if (n < 1 || n > records_) return false;
    const auto index = static_cast<std::size_t>(n - 1);
    record = std::string_view(
        blocks_[index / kRecordsMade].get() + index % kRecordsMade * kRecordSize, kRecordSize);
    return true;
  }
  char* next_record();
  void append_further(std::string_view line);
  static constexpr unsigned kContinued = 0x8000;
  static unsigned length_word(std::string_view record) {
    return static_cast<unsigned char>(record[0]) |
           static_cast<unsigned>(static_cast<unsigned char>(record[1])) << 8;
  }
  static std::string_view piece_of(std::string_view record, bool& continued);
  bool borrow_long_line(std::int64_t& place, std::string_view first, std::string_view& line);
  void hand_over();
  std::string name_;
  dos::RecordFile file_;
  std::string record_;
  // The records appended, made here and handed to the file a block at a time. While every record
  // fits, the blocks stay as they are, one after another; past that the first block is made
  // again and again.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_ = 0;          // the block being made
  char* made_ = nullptr;           // its room
  std::size_t made_length_ = 0;    // its bytes made
  std::size_t handed_length_ = 0;  // of them, handed to the file
  bool held_ = false;              // every record appended is in the blocks
  bool reading_held_ = false;      // the records read back are the blocks'
  std::int64_t records_ = 0;       // records appended
  std::string long_line_;          // a line of more than one record, borrowed
  std::uint64_t long_lines_ = 0;
};
