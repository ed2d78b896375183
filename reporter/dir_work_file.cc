// The work file PIXTAL.$$3 of the DIR annotation: lines as chains of 80-byte records.
#include "reporter/dir_work_file.h"

#include <algorithm>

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
  do {
    const std::size_t length = std::min(line.size(), kPieceSize);
    const unsigned word = static_cast<unsigned>(length) | (line.size() > length ? kContinued : 0);
    record_.assign(kRecordSize, ' ');
    record_[0] = static_cast<char>(word & 0xff);
    record_[1] = static_cast<char>(word >> 8);
    record_.replace(2, length, line.substr(0, length));
    file_.write(++records_, record_);
    line.remove_prefix(length);
  } while (!line.empty());
}

bool DirWorkFile::read_line(std::int64_t& place, std::string& line) {
  line.clear();
  bool continued = true;
  bool any = false;
  while (continued && file_.read(place, record_)) {
    any = true;
    ++place;
    const unsigned word = static_cast<unsigned char>(record_[0]) |
                          static_cast<unsigned>(static_cast<unsigned char>(record_[1])) << 8;
    // A damaged length (only an outside hand can make one) cannot read past the record.
    line.append(record_, 2, std::min<std::size_t>(word & ~kContinued, kPieceSize));
    continued = (word & kContinued) != 0;
  }
  return any;
}

void DirWorkFile::close() {
  file_.close();
}
