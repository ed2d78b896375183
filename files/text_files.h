// Files read and written through the file system (file_system.h): a buffered line reader, a
// buffered writer, and a file of fixed-size records. Each opens a DOS name (resolved) or a host
// path found before (shown under the name the caller gives). Every error that the programs do not
// test for is a Fault that names the file and the system error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/dos_names.h"
#include "files/file_system.h"
#include "files/host_path.h"
#include "process/byte_source.h"

namespace dos {

// Reads a text file as bytes, line by line. A line ends at LF, with a CR before it removed; the
// last line may lack its line end (a lone CR at the very end is taken as what is left of one).
// With stop_at_ctrl_z, reading stops at the first Ctrl-Z.
class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens for reading; false (errno set) when the file cannot be opened. A FIFO, a socket or a
  // device in the file's place is never read: a Fault "cannot open <name>: not an ordinary file".
  bool open(const DosName& name, bool stop_at_ctrl_z = false);
  bool open(const HostPath& path, std::string_view shown_name, bool stop_at_ctrl_z = false);
  // Opens or raises a Fault "cannot open <name>: <cause>".
  void open_or_fault(const DosName& name, bool stop_at_ctrl_z = false);
  void open_or_fault(const HostPath& path, std::string_view shown_name,
                     bool stop_at_ctrl_z = false);
  // Reads what the source gives (not owned; it outlives the reading), shown under `shown_name`.
  void open(ByteSource& source, std::string_view shown_name);
  // The longest line a reader holds: a longer one comes in pieces (read_piece), so memory stays
  // bounded whatever the file.
  static constexpr std::size_t kLongestLine = 64 * 1024;
  // The next line, without its line end; false at the end of the file. A read error is a Fault,
  // and so is a line longer than kLongestLine ("<name>, line <n>: a line longer than 65536
  // bytes").
  bool read_line(std::string& line);
  // As read_line, the line borrowed from the reader's buffer until the next read.
  bool borrow_line(std::string_view& line);
  // The next line, or the next piece of one longer than kLongestLine: `line_ends` is false while
  // more of the line follows (the pieces together are the line, without its line end). False at
  // the end of the file.
  bool read_piece(std::string& piece, bool& line_ends);
  // As read_piece, the piece borrowed from the reader's buffer until the next read: for the lines
  // copied on at once.
  bool borrow_piece(std::string_view& piece, bool& line_ends) {
    // Most lines stand whole in the buffer, their line end with them.
    const char* data = buffer_.get();
    const void* found = pos_ < end_ ? std::memchr(data + pos_, '\n', end_ - pos_) : nullptr;
    if (found == nullptr || static_cast<const char*>(found) - (data + pos_) >
                                static_cast<std::ptrdiff_t>(kLongestLine)) {
      return borrow_piece_further(piece, line_ends);
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    std::size_t length = end - pos_;
    if (length > 0 && data[end - 1] == '\r') --length;
    piece = take_piece(length, end + 1, true);
    line_ends = true;
    return true;
  }
  // True when no line is left.
  bool at_end();
  // The number of the line read last, from 1.
  std::int64_t line_number() const { return line_number_; }
  // The status of the open file (as it is now); false (errno set) when it cannot be had.
  bool status(FileStatus& status) const;
  // With stop_at_ctrl_z, once reading has stopped at a Ctrl-Z: its offset in the file.
  std::optional<std::uint64_t> ctrl_z_offset() const { return ctrl_z_offset_; }
  const std::string& name() const { return name_; }
  void close();

 private:
  // The reading state of a file just opened.
  void start_reading(std::string_view shown_name, bool stop_at_ctrl_z);
  bool fill();
  bool borrow_piece_further(std::string_view& piece, bool& line_ends);
  std::string_view take_piece(std::size_t length, std::size_t next, bool line_ends) {
    const std::string_view piece(buffer_.get() + pos_, length);
    pos_ = next;
    if (!in_line_) ++line_number_;
    in_line_ = !line_ends;
    return piece;
  }
  int fd_ = -1;
  ByteSource* source_ = nullptr;
  std::string name_;
  bool stop_at_ctrl_z_ = false;
  bool eof_ = false;
  std::unique_ptr<char[]> buffer_;  // made once; the bytes read are those before end_
  std::size_t end_ = 0;
  std::size_t pos_ = 0;
  std::int64_t line_number_ = 0;
  bool in_line_ = false;           // a piece of an over-long line was given, not its end
  std::uint64_t file_offset_ = 0;  // bytes read from the file so far
  std::optional<std::uint64_t> ctrl_z_offset_;
};

// Writes a file through a buffer. Every error (a full disk included) is a Fault naming the file.
class FileWriter {
 public:
  enum class Mode { create, append };
  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Creates (emptying an existing file) or appends; a file that cannot be opened is a Fault.
  void open(const DosName& name, Mode mode = Mode::create);
  void open(const HostPath& path, std::string_view shown_name, Mode mode = Mode::create);
  // Gives the file the permission bits (and, where allowed, the owner) of `like`; false (errno
  // set) when the bits cannot be set.
  bool set_permissions(const FileStatus& like);
  void write(std::string_view bytes);
  // The text followed by CR LF.
  void write_line(std::string_view text);
  void flush();
  // Flushes and forces the data to disk.
  void sync();
  void close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::string buffer_;
};

// A random-access file of fixed-size records, numbered from 1, read and written through a cache.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens for reading and writing, creating the file when missing (emptying it when `empty`).
  void open(const DosName& name, std::size_t record_size, bool empty = false);
  void open(const HostPath& path, std::string_view shown_name, std::size_t record_size,
            bool empty = false);
  // The number of whole records in the file.
  std::int64_t record_count();
  // Record n into `record` (record_size bytes); false beyond the end of the file. A record that
  // is not at hand is read alone: the records borrowed stay where they are.
  bool read(std::int64_t n, std::string& record);
  // Record n borrowed from the cache until the next write or the next time the cache is filled
  // (cache_fills() grows); false beyond the end.
  bool borrow(std::int64_t n, std::string_view& record) {
    // Read in order, the record is mostly in the cache already.
    if (n >= cache_first_ && n < cache_first_ + cache_records_) {
      record = std::string_view(
          cache_.get() + static_cast<std::size_t>(n - cache_first_) * record_size_, record_size_);
      return true;
    }
    return borrow_beyond_cache(n, record);
  }
  // Writes record n (padded with blanks or cut to record_size bytes); records skipped over by
  // writing beyond the end are blank.
  void write(std::int64_t n, std::string_view record);
  std::uint64_t cache_fills() const { return cache_fills_; }
  // Appends whole records (a multiple of record_size bytes) after the last, written at once: a
  // block made by the caller.
  void append_records(std::string_view records);
  void close();

 private:
  void flush_writes();
  std::int64_t read_records(char* into, std::int64_t first, std::int64_t records);
  bool borrow_beyond_cache(std::int64_t n, std::string_view& record);
  int fd_ = -1;
  std::string name_;
  std::size_t record_size_ = 0;
  std::int64_t count_ = 0;
  std::string pending_;  // records appended but not yet written
  std::int64_t pending_first_ = 0;
  std::unique_ptr<char[]> cache_;  // made at the first read, room for a block of records
  std::int64_t cache_first_ = 0;
  std::int64_t cache_records_ = 0;
  std::uint64_t cache_fills_ = 0;
};

}  // namespace dos
