// The work file PIXTAL.$$3 of the DIR annotation: lines as chains of 80-byte records.
#include "reporter/dir_work_file.h"

#include <algorithm>
#include <cstring>

#include "files/dos_files.h"

namespace {

constexpr unsigned kContinued = 0x8000;

}  // namespace

void DirWorkFile::create() {
  file_.open(dos::own_file(name_), kDirWorkFileName, kRecordSize, /*empty=*/true);
  records_ = 0;
}

void DirWorkFile::open() {
  file_.open(dos::own_file(name_), kDirWorkFileName, kRecordSize);
  records_ = file_.record_count();
}

void DirWorkFile::append(std::string_view line) {
  char record[kRecordSize];
  do {
    const std::size_t length = std::min(line.size(), kPieceSize);
    const unsigned word = static_cast<unsigned>(length) | (line.size() > length ? kContinued : 0);
    record[0] = static_cast<char>(word & 0xff);
    record[1] = static_cast<char>(word >> 8);
    line.copy(record + 2, length);
    std::memset(record + 2 + length, ' ', kPieceSize - length);
    file_.write(++records_, std::string_view(record, kRecordSize));
    line.remove_prefix(length);
  } while (!line.empty());
}

namespace {

// The length of a record's piece and whether the next record continues it. A damaged length (only
// an outside hand can make one) cannot read past the record.
std::string_view piece_of(std::string_view record, bool& continued) {
  const unsigned word = static_cast<unsigned char>(record[0]) |
                        static_cast<unsigned>(static_cast<unsigned char>(record[1])) << 8;
  continued = (word & kContinued) != 0;
  return record.substr(2, std::min<std::size_t>(word & ~kContinued, DirWorkFile::kPieceSize));
}

}  // namespace

bool DirWorkFile::borrow_line(std::int64_t& place, std::string_view& line) {
  std::string_view record;
  if (!file_.borrow(place, record)) return false;
  ++place;
  bool continued = false;
  line = piece_of(record, continued);
  // Most lines take one record: borrowed as they stand in it.
  if (!continued) return true;
  long_line_.assign(line);
  while (continued && file_.borrow(place, record)) {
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
  while (continued && file_.read(place, record_)) {
    any = true;
    ++place;
    line.append(piece_of(record_, continued));
  }
  return any;
}

void DirWorkFile::close() {
  file_.close();
}
