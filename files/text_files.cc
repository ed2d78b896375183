// Buffered text and record files over the file system.
#include "files/text_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/dos_files.h"
#include "process/fault.h"

namespace dos {

namespace {

// Turns small reads and writes of lines and records into few large calls on the file system. The
// reader pulls blocks into one buffer and hands out views of it, the read calls that return
// strings being copies of what the borrow calls find. The writer collects bytes and passes them on
// when its buffer would overflow or on flush, sync or close. The record file joins three places
// under one numbering: the file, a cached block of it, and a tail of appended records not yet
// written. Closing drains what is buffered, so a late write error appears there as a Fault.
constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;
// A record file (the work file) is written and read through in order: in few large calls.
constexpr std::size_t kCacheBytes = 256 * 1024;

// Writes what is left, then closes; the file is closed even when that last write fails. An error
// of the close itself (data the system could not store) is a fault too.
template <typename Flush>
void close_written(int& fd, const std::string& name, Flush flush) {
  if (fd < 0) return;
  try {
    // Runs while fd is still open, because both flush functions return at once when their
    // descriptor is negative.
    flush();
  } catch (const Fault&) {
    file_system().close(fd);
    fd = -1;
    throw;
  }
  int closing = fd;
  // Cleared before the close is tested, so a fault here leaves the object closed and its
  // destructor does not close the same number again.
  fd = -1;
  if (!file_system().close(closing)) system_fault("cannot write", name);
}

}  // namespace

// ---- LineReader

LineReader::~LineReader() {
  close();
}

bool LineReader::open(const DosName& name, bool stop_at_ctrl_z) {
  return open(resolve(name), name.text(), stop_at_ctrl_z);
}

bool LineReader::open(const HostPath& path, std::string_view shown_name, bool stop_at_ctrl_z) {
  close();
  FileSystem& fs = file_system();
  int fd = fs.open(path, OpenMode::read);
  if (fd < 0) return false;
  // Opened without waiting: a FIFO, a socket or a device put in the file's place is not read.
  FileStatus st;
  if (!fs.status_of(fd, st)) {
    // Closing may change errno, and open_or_fault reports the cause from it after this returns.
    const int error = errno;
    fs.close(fd);
    errno = error;
    return false;
  }
  if (st.kind == FileKind::other) {
    fs.close(fd);
    fault("cannot open " + std::string(shown_name) + ": not an ordinary file");
  }
  fd_ = fd;
  start_reading(shown_name, stop_at_ctrl_z);
  file_offset_ = 0;
  ctrl_z_offset_.reset();
  return true;
}

void LineReader::open(ByteSource& source, std::string_view shown_name) {
  close();
  source_ = &source;
  start_reading(shown_name, false);
}

void LineReader::start_reading(std::string_view shown_name, bool stop_at_ctrl_z) {
  name_ = shown_name;
  stop_at_ctrl_z_ = stop_at_ctrl_z;
  eof_ = false;
  end_ = 0;
  pos_ = 0;
  line_number_ = 0;
  in_line_ = false;
}

bool LineReader::status(FileStatus& status) const {
  if (fd_ < 0) {
    // Also the answer while reading from a ByteSource, which has no descriptor to ask.
    errno = EBADF;
    return false;
  }
  return file_system().status_of(fd_, status);
}

void LineReader::open_or_fault(const DosName& name, bool stop_at_ctrl_z) {
  if (!open(name, stop_at_ctrl_z)) system_fault("cannot open", name.text());
}

void LineReader::open_or_fault(const HostPath& path, std::string_view shown_name,
                               bool stop_at_ctrl_z) {
  if (!open(path, shown_name, stop_at_ctrl_z)) system_fault("cannot open", shown_name);
}

// Adds one block after the unread bytes; false once nothing more can come. Callers must leave at
// most kLongestLine + 1 bytes unread, or the block would not fit the buffer. True does not promise
// new bytes: a Ctrl-Z at the start of the block adds none.
bool LineReader::fill() {
  if (eof_ || (fd_ < 0 && !source_)) return false;
  // Made once for the file: a line of up to kLongestLine + 1 bytes left over, then a block read.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kLongestLine + 2 + kReadBlock);
  // The unread bytes move to the front, which is what ends the life of a borrowed piece. The two
  // ranges may overlap, hence memmove.
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  const std::size_t old_size = end_;
  std::int64_t n = source_ ? source_->read(buffer_.get() + old_size, kReadBlock)
                           : file_system().read(fd_, buffer_.get() + old_size, kReadBlock);
  if (n < 0) system_fault("cannot read", name_);
  end_ = old_size + static_cast<std::size_t>(n);
  const std::uint64_t block_offset = file_offset_;
  file_offset_ += static_cast<std::uint64_t>(n);
  if (n == 0) {
    eof_ = true;
    return false;
  }
  if (stop_at_ctrl_z_) {
    // Only the new bytes are searched; the older ones were searched when they came in. For a first
    // block "ab", Ctrl-Z, "cd", the stop is at 2: ctrl_z_offset_ becomes 2, end_ becomes 2, and
    // "cd" is never given out.
    const void* stop = std::memchr(buffer_.get() + old_size, '\x1A', end_ - old_size);
    if (stop != nullptr) {
      const std::size_t at =
          static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.get());
      ctrl_z_offset_ = block_offset + (at - old_size);
      end_ = at;
      eof_ = true;
    }
  }
  return true;
}

bool LineReader::read_line(std::string& line) {
  std::string_view borrowed;
  if (!borrow_line(borrowed)) return false;
  line.assign(borrowed);
  return true;
}

bool LineReader::borrow_line(std::string_view& line) {
  bool line_ends = true;
  if (!borrow_piece(line, line_ends)) return false;
  // Only the first piece has been taken, and take_piece has already counted the line, so
  // line_number_ names the line at fault.
  if (!line_ends) {
    fault(name_ + ", line " + std::to_string(line_number_) + ": a line longer than " +
          std::to_string(kLongestLine) + " bytes");
  }
  return true;
}

bool LineReader::read_piece(std::string& piece, bool& line_ends) {
  std::string_view borrowed;
  if (!borrow_piece(borrowed, line_ends)) return false;
  piece.assign(borrowed);
  return true;
}

// The slow path of borrow_piece: no LF in the buffer yet, or one too far off to accept without a
// closer look. It searches, cuts or fills until it has a piece or the input ends.
bool LineReader::borrow_piece_further(std::string_view& piece, bool& line_ends) {
  std::size_t searched = pos_;
  for (;;) {
    const char* data = buffer_.get();
    const void* found =
        searched < end_ ? std::memchr(data + searched, '\n', end_ - searched) : nullptr;
    if (found != nullptr) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      // One byte more than the limit is let through because it may be the CR: 65536 bytes and CR
      // LF make a whole line. With 65537 bytes and a bare LF the length stays 65537, so the test
      // below refuses it and the line is cut.
      if (end - pos_ <= kLongestLine + 1) {
        std::size_t length = end - pos_;
        if (length > 0 && data[end - 1] == '\r') --length;
        if (length <= kLongestLine) {
          piece = take_piece(length, end + 1, true);
          line_ends = true;
          return true;
        }
      }
    }
    // With exactly kLongestLine + 1 bytes and no LF the last may still be a CR whose LF is in the
    // next block, so the line is cut only when there are more. A line of 65537 letters gives a
    // piece of 65536 and then one of 1.
    if (end_ - pos_ > kLongestLine + 1) {
      // A piece of an over-long line; a CR at its end stays with the line end it may belong to.
      std::size_t length = kLongestLine;
      if (data[pos_ + length - 1] == '\r') --length;
      piece = take_piece(length, pos_ + length, false);
      line_ends = false;
      return true;
    }
    // fill moves the unread bytes to offset 0, so this is where the new block will start, and
    // bytes already searched are not searched again.
    searched = end_ - pos_;
    if (!fill()) break;
  }
  if (pos_ >= end_) {
    if (!in_line_) return false;
    // An over-long line ended by the end of the file: its last piece is empty.
    piece = take_piece(0, pos_, true);
    line_ends = true;
    return true;
  }
  // The last line without a line end; a lone CR there is what is left of one.
  std::size_t length = end_ - pos_;
  if (buffer_[end_ - 1] == '\r') --length;
  piece = take_piece(length, end_, true);
  line_ends = true;
  return true;
}

bool LineReader::at_end() {
  // Loops because fill can succeed without adding a byte, as when a block starts with Ctrl-Z.
  // Filling overwrites the buffer, so a borrowed line must be used before asking for the end.
  while (pos_ >= end_) {
    if (!fill()) return true;
  }
  return false;
}

void LineReader::close() {
  if (fd_ >= 0) file_system().close(fd_);
  fd_ = -1;
  source_ = nullptr;
  buffer_.reset();
  end_ = 0;
  pos_ = 0;
  // With nothing buffered and this set, a closed reader reports its end instead of trying to read.
  eof_ = true;
}

// ---- FileWriter

FileWriter::~FileWriter() {
  // An exception leaving a destructor would end the program. A caller that must know whether the
  // data was stored calls close itself.
  try {
    close();
  } catch (const Fault&) {
    // Already unwinding or abandoned: the error cannot be reported from here.
  }
}

void FileWriter::open(const DosName& name, Mode mode) {
  open(resolve(name), name.text(), mode);
}

void FileWriter::open(const HostPath& path, std::string_view shown_name, Mode mode) {
  // Flushes and closes the file open before, so a Fault here can name that earlier file.
  close();
  int fd = file_system().open(path, mode == Mode::create ? OpenMode::create : OpenMode::append);
  if (fd < 0) system_fault(mode == Mode::create ? "cannot create" : "cannot open", shown_name);
  fd_ = fd;
  name_ = shown_name;
  buffer_.clear();
  buffer_.reserve(kWriteBuffer);
}

void FileWriter::write(std::string_view bytes) {
  if (fd_ < 0) fault("write to " + name_ + ": file not open");
  // Keeps the buffer within kWriteBuffer and the bytes in order. With 60000 bytes held, 10000 more
  // cause a flush and are then buffered; 100000 more cause a flush and go straight to the file.
  if (buffer_.size() + bytes.size() > kWriteBuffer) {
    flush();
    if (bytes.size() >= kWriteBuffer) {
      if (!file_system().write(fd_, bytes)) system_fault("cannot write", name_);
      return;
    }
  }
  buffer_.append(bytes);
}

void FileWriter::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void FileWriter::flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  // The buffer is dropped even when the write fails, so a later close does not retry it.
  bool written = file_system().write(fd_, buffer_);
  buffer_.clear();
  if (!written) system_fault("cannot write", name_);
}

void FileWriter::sync() {
  flush();
  if (fd_ >= 0 && !file_system().sync(fd_)) system_fault("cannot write", name_);
}

bool FileWriter::set_permissions(const FileStatus& like) {
  if (fd_ < 0) fault("write to " + name_ + ": file not open");
  return file_system().set_permissions(fd_, like);
}

void FileWriter::close() {
  close_written(fd_, name_, [this] { flush(); });
}

// ---- RecordFile

RecordFile::~RecordFile() {
  try {
    close();
  } catch (const Fault&) {
    // Already unwinding or abandoned: the error cannot be reported from here.
  }
}

void RecordFile::open(const DosName& name, std::size_t record_size, bool empty) {
  open(resolve(name), name.text(), record_size, empty);
}

void RecordFile::open(const HostPath& path, std::string_view shown_name, std::size_t record_size,
                      bool empty) {
  close();
  // The size is a divisor from here on, in the record count and the block size.
  if (record_size == 0) fault("record file " + std::string(shown_name) + ": record size 0");
  FileSystem& fs = file_system();
  int fd = fs.open(path, empty ? OpenMode::update_empty : OpenMode::update);
  if (fd < 0) system_fault("cannot open", shown_name);
  name_ = shown_name;
  FileStatus st;
  if (!fs.status_of(fd, st)) {
    int error = errno;
    fs.close(fd);
    errno = error;
    system_fault("cannot open", name_);
  }
  // Taken over only once the status is known; until then the failure path above closes the
  // descriptor itself.
  fd_ = fd;
  record_size_ = record_size;
  // A partial record at the end is left out: 19 bytes of 8-byte records count as 2, and the next
  // append starts at offset 16, over the partial one.
  count_ = static_cast<std::int64_t>(st.size / record_size);
  pending_.clear();
  // The rule for the tail: pending_ holds records pending_first_ to count_, and when it is empty
  // pending_first_ is count_ + 1.
  pending_first_ = count_ + 1;
  cache_.reset();
  cache_first_ = 0;
  cache_records_ = 0;
}

std::int64_t RecordFile::record_count() {
  return count_;
}

bool RecordFile::read(std::int64_t n, std::string& record) {
  if (fd_ < 0 || n < 1 || n > count_) return false;
  // Neither case fills the cache: the record is in the tail or in the cached block. Any other
  // record is read directly into the caller's string.
  if (n >= pending_first_ || (n >= cache_first_ && n < cache_first_ + cache_records_)) {
    std::string_view at_hand;
    borrow(n, at_hand);
    record.assign(at_hand);
    return true;
  }
  record.resize(record_size_);
  return read_records(record.data(), n, 1) == 1;
}

bool RecordFile::borrow_beyond_cache(std::int64_t n, std::string_view& record) {
  if (fd_ < 0 || n < 1 || n > count_) return false;
  if (n >= pending_first_) {
    // A view into the tail itself, which a later write may move or empty.
    record = std::string_view(pending_).substr(
        static_cast<std::size_t>(n - pending_first_) * record_size_, record_size_);
    return true;
  }
  if (n < cache_first_ || n >= cache_first_ + cache_records_) {
    std::int64_t per_block =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kCacheBytes / record_size_));
    // Blocks start at fixed places, so reading backwards also finds neighbours in the cache. With
    // 100-byte records a block holds 2621; record 3000 gives 2999 / 2621 = 1, so the block starts
    // at record 2622.
    std::int64_t first = (n - 1) / per_block * per_block + 1;
    // Stops before the tail, whose records are not in the file yet.
    std::int64_t records = std::min(per_block, pending_first_ - first);
    if (!cache_) {
      cache_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(per_block) *
                                                      record_size_);
    }
    // The cache counts as empty while it is overwritten, so a read that faults leaves no
    // half-changed records to be borrowed.
    cache_records_ = 0;
    cache_first_ = first;
    // Counted before the read, since earlier views are lost even if the read fails.
    ++cache_fills_;
    cache_records_ = read_records(cache_.get(), first, records);
    if (n >= cache_first_ + cache_records_) return false;  // the file was cut short meanwhile
  }
  record = std::string_view(
      cache_.get() + static_cast<std::size_t>(n - cache_first_) * record_size_, record_size_);
  return true;
}

// Records `first` on into `into`: the number of whole records read.
std::int64_t RecordFile::read_records(char* into, std::int64_t first, std::int64_t records) {
  std::int64_t got =
      file_system().read_at(fd_, into, static_cast<std::size_t>(records) * record_size_,
                            static_cast<std::uint64_t>(first - 1) * record_size_);
  if (got < 0) system_fault("cannot read", name_);
  // Bytes of an incomplete last record are dropped: 250 bytes of 100-byte records give 2.
  return static_cast<std::int64_t>(static_cast<std::size_t>(got) / record_size_);
}

// Takes one of three ways by where n falls: past the end it joins the tail, inside the tail it is
// replaced in memory, and before the tail it is written to the file at once.
void RecordFile::write(std::int64_t n, std::string_view record) {
  if (fd_ < 0) fault("write to " + name_ + ": file not open");
  if (n < 1) fault("write to " + name_ + ": record " + std::to_string(n));
  // Records come whole from the work files: only a short one is copied to be padded.
  std::string short_record;
  std::string_view padded = record.substr(0, record_size_);
  if (padded.size() < record_size_) {
    short_record.assign(padded);
    short_record.resize(record_size_, ' ');
    padded = short_record;
  }
  // A record beyond the end: the records before it are blank.
  while (n > count_ + 1) {
    // With 3 records, writing record 5 adds a blank record 4 here, and then 5 follows as the next
    // append.
    pending_.append(record_size_, ' ');
    ++count_;
  }
  if (n == count_ + 1) {
    pending_ += padded;
    ++count_;
    if (pending_.size() >= kCacheBytes) flush_writes();
    return;
  }
  if (n >= pending_first_) {
    pending_.replace(static_cast<std::size_t>(n - pending_first_) * record_size_, record_size_,
                     padded);
    return;
  }
  if (!file_system().write_at(fd_, padded, static_cast<std::uint64_t>(n - 1) * record_size_))
    system_fault("cannot write", name_);
  // The cached copy must follow the file, or a later borrow would return the old record. The tail
  // needs no such step, as the cache never covers it.
  if (n >= cache_first_ && n < cache_first_ + cache_records_)
    padded.copy(cache_.get() + static_cast<std::size_t>(n - cache_first_) * record_size_,
                record_size_);
}

void RecordFile::append_records(std::string_view records) {
  if (fd_ < 0) fault("write to " + name_ + ": file not open");
  const std::string_view whole = records.substr(0, records.size() / record_size_ * record_size_);
  // The tail must reach the file first: it comes before this block, and the offset below counts
  // its records.
  flush_writes();
  if (!file_system().write_at(fd_, whole, static_cast<std::uint64_t>(count_) * record_size_))
    system_fault("cannot write", name_);
  count_ += static_cast<std::int64_t>(whole.size() / record_size_);
  // Restores the rule for the empty tail; otherwise the new records would be looked for in
  // pending_.
  pending_first_ = count_ + 1;
}

void RecordFile::flush_writes() {
  if (fd_ < 0 || pending_.empty()) {
    pending_first_ = count_ + 1;
    return;
  }
  bool written = file_system().write_at(
      fd_, pending_, static_cast<std::uint64_t>(pending_first_ - 1) * record_size_);
  // Emptied before the error is raised, so the destructor or a later close does not try the same
  // write again.
  pending_.clear();
  pending_first_ = count_ + 1;
  if (!written) system_fault("cannot write", name_);
}

void RecordFile::close() {
  if (fd_ < 0) return;
  cache_.reset();
  // borrow tests only this range and not the descriptor, so a count left over would make it read
  // from the released cache.
  cache_records_ = 0;
  close_written(fd_, name_, [this] { flush_writes(); });
}

}  // namespace dos
