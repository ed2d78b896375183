// Rewrites a file safely: the new content goes to a temporary file beside the file (beside its
// real target when it is a symbolic link, so the link stays), is flushed to disk, takes the old
// file's permissions, owner and group and is renamed over it, so a fault or a kill leaves either
// the old or the new complete file. When the new content equals the old, the file is not touched
// at all. All of it goes through the file system (file_system.h).
//
// The temporary file is hidden and carries a mark no other program uses (".<name>.pixtal-new");
// one left by a kill is removed by the next run (remove_leftover_rewrites) or replaced by the
// next rewrite of that file.
//
// Someone else may change the file meanwhile (a caller's upload appends to a DIR file, an editor
// saves over it): given the status the file had when its content was read (expect()), commit()
// writes the new content to the disk first, then looks once more and swaps the two names in one
// step; what the swap took away is looked at, and a change that landed in between goes back in
// place (the swap again) with anything that reached the new content meanwhile after it. Bytes
// that the old file gains from a writer that still has it open go on at the end of the file.
// Nothing is written over anyone's bytes, and nothing appended is lost.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/dos_names.h"
#include "files/file_system.h"
#include "files/host_path.h"

namespace dos {

class FileRewrite {
 public:
  // Starts a rewrite of an existing file; a file that cannot be opened is a Fault.
  explicit FileRewrite(const DosName& name);
  // Starts a rewrite of the file at `path`, shown as `shown_name`; with `may_be_new` a missing
  // file is made (from nothing) at commit.
  FileRewrite(const HostPath& path, std::string_view shown_name, bool may_be_new);
  ~FileRewrite();  // without commit(), the old file stays and the temporary file is removed
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;

  // The new content is made from the file as it was with this status (its identity, size and
  // change time when it was read).
  void expect(const FileStatus& as_read) { expected_ = as_read; }

  void write(std::string_view bytes);
  // The text followed by CR LF.
  void write_line(std::string_view text) {
    // Most lines go whole into the temporary file's buffer.
    if (temporary_fd_ >= 0 && text.size() + 2 <= kRoom - buffered_) {
      char* at = buffer_.get() + buffered_;
      if (!text.empty()) std::memcpy(at, text.data(), text.size());
      at[text.size()] = '\r';
      at[text.size() + 1] = '\n';
      buffered_ += text.size() + 2;
      if (buffered_ >= kBlock) flush();
      return;
    }
    write_line_further(text);
  }
  // The old file's bytes from `offset` to its end, as they stand.
  void write_rest_of_old(std::uint64_t offset);
  // Puts the new content in place (or leaves the file alone when nothing changed). False when the
  // file changed meanwhile: it then holds every byte of the other change, either its own content
  // without the new, or the new content with the bytes appended meanwhile after it; the caller
  // does it again from what it holds.
  bool commit();
  // After commit(): whether the file's content changed.
  bool changed() const { return changed_; }

 private:
  // Written to the disk a block at a time, from room for twice as much; each block starts the
  // disk on it (larger blocks, fewer starts, each a walk through the file system's writing).
  static constexpr std::size_t kBlock = 256 * 1024;
  static constexpr std::size_t kRoom = 2 * kBlock;
  void write_line_further(std::string_view text);
  void start_temporary();
  void flush();
  void keep(std::string_view bytes);
  void copy_old(std::uint64_t from, std::uint64_t to);
  void finish_temporary(const FileStatus& like);
  void forget_temporary();
  bool still_as_read();
  void carry_over(int from, std::uint64_t offset);
  bool settle_swap();
  HostPath keep_second_save();
  bool take_late_changes();
  void discard_temporary();
  std::string name_;
  HostPath target_;     // the real file on the host
  HostPath temporary_;  // the temporary file beside it, once one was needed
  int original_fd_ = -1;
  int temporary_fd_ = -1;
  std::optional<FileStatus> expected_;
  FileStatus made_;              // the temporary file, complete
  std::uint64_t matched_ = 0;    // bytes written so far that equal the old content
  std::string compare_;          // old content read ahead for the comparison
  std::size_t compare_pos_ = 0;  // the next byte of compare_ to compare
  // The new content not yet written to the temporary file: fewer than kBlock bytes between
  // writes, in room for twice as many.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  bool changed_ = false;
  bool committed_ = false;
};

// Removes the temporary files that an interrupted rewrite left in the folder (and only those).
void remove_leftover_rewrites(const HostPath& folder);

}  // namespace dos
