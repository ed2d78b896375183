// The work file PIXTAL.$$3 of the DIR annotation: lines as fixed 80-byte records.
#include "reporter/dir_work_file.h"

#include <algorithm>

#include "common/dos_files.h"

void DirWorkFile::create() {
  file_.open(dos::own_file(kDirWorkFileName), kDirWorkFileName, kRecordSize, /*empty=*/true);
}

void DirWorkFile::open() {
  file_.open(dos::own_file(kDirWorkFileName), kDirWorkFileName, kRecordSize);
}

void DirWorkFile::put(std::int64_t n, std::string_view line) {
  const std::size_t length = std::min(line.size(), kLongestLine);
  record_.assign(kRecordSize, ' ');
  record_[0] = static_cast<char>(length & 0xff);
  record_[1] = static_cast<char>(length >> 8);
  record_.replace(2, length, line.substr(0, length));
  file_.write(n, record_);
}

std::string_view DirWorkFile::line(std::int64_t n) {
  if (!file_.read(n, record_)) return {};
  const auto low = static_cast<unsigned char>(record_[0]);
  const auto high = static_cast<unsigned char>(record_[1]);
  // A damaged length (only an outside hand can make one) cannot read past the record.
  const std::size_t length = std::min<std::size_t>(low | (high << 8), kLongestLine);
  return std::string_view(record_).substr(2, length);
}

std::int64_t DirWorkFile::line_count() {
  return file_.record_count();
}

void DirWorkFile::close() {
  file_.close();
}
