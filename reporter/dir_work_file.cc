// The work file PIXTAL.$$3 of the DIR annotation: lines as chains of 80-byte records.
#include "reporter/dir_work_file.h"

#include <algorithm>
#include <cstring>

#include "files/dos_files.h"

void DirWorkFile::create() {
  reading_held_ = false;
  file_.open(dos::own_file(name_), kDirWorkFileName, kRecordSize, /*empty=*/true);
  block_ = 0;
  made_ = blocks_.empty() ? nullptr : blocks_.front().get();
  made_length_ = 0;
  handed_length_ = 0;
  held_ = true;
  records_ = 0;
}

void DirWorkFile::open() {
  file_.open(dos::own_file(name_), kDirWorkFileName, kRecordSize);
  // What this object wrote is read back from its blocks, unless the file is not as it left it.
  reading_held_ = held_ && file_.record_count() == records_;
}

// Room for the next record: in the block being made, or in the next one once it is full.
char* DirWorkFile::next_record() {
  if (blocks_.empty() || made_length_ == kBlockBytes) {
    hand_over();
    if (!blocks_.empty()) {
      if (held_ && block_ + 1 < kBlocksHeld) {
        ++block_;
      } else {
        held_ = false;
        block_ = 0;
      }
    }
    if (block_ == blocks_.size())
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    made_ = blocks_[block_].get();
    made_length_ = 0;
    handed_length_ = 0;
  }
  char* record = made_ + made_length_;
  made_length_ += kRecordSize;
  ++records_;
  return record;
}

void DirWorkFile::append_further(std::string_view line) {
  do {
    const std::size_t length = std::min(line.size(), kPieceSize);
    const unsigned word = static_cast<unsigned>(length) | (line.size() > length ? kContinued : 0);
    char* record = next_record();
    std::memset(record, ' ', kRecordSize);  // of a known size: a few stores
    record[0] = static_cast<char>(word & 0xff);
    record[1] = static_cast<char>(word >> 8);
    line.copy(record + 2, length);
    line.remove_prefix(length);
  } while (!line.empty());
}

// The piece a record holds and whether the next record continues it. A damaged length (only an
// outside hand can make one) cannot read past the record.
std::string_view DirWorkFile::piece_of(std::string_view record, bool& continued) {
  const unsigned word = length_word(record);
  continued = (word & kContinued) != 0;
  return record.substr(2, std::min<std::size_t>(word & ~kContinued, kPieceSize));
}

bool DirWorkFile::borrow_long_line(std::int64_t& place, std::string_view first,
                                   std::string_view& line) {
  bool continued = false;
  ++long_lines_;
  long_line_.assign(piece_of(first, continued));
  std::string_view record;
  while (continued && borrow_record(place, record)) {
    ++place;
    long_line_.append(piece_of(record, continued));
  }
  line = long_line_;
  return true;
}

bool DirWorkFile::read_line(std::int64_t& place, std::string& line) {
  line.clear();
  bool continued = true;
  bool any = false;
  std::string_view record;
  while (continued && (reading_held_ ? borrow_record(place, record) : file_.read(place, record_))) {
    if (!reading_held_) record = record_;
    any = true;
    ++place;
    line.append(piece_of(record, continued));
  }
  return any;
}

void DirWorkFile::hand_over() {
  if (made_length_ == handed_length_) return;
  file_.append_records(
      std::string_view(blocks_[block_].get() + handed_length_, made_length_ - handed_length_));
  handed_length_ = made_length_;
}

void DirWorkFile::close() {
  hand_over();
  reading_held_ = false;
  file_.close();
}
