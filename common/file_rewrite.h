// Rewrites an existing file safely: the new content goes to a temporary file beside the file
// (beside its real target when it is a symbolic link), is flushed to disk, takes the old file's
// permissions and is renamed over it, so a fault or a kill leaves either the old or the new
// complete file. When the new content equals the old, the file is not touched at all. All of it
// goes through the file system (file_system.h). The temporary file has a fixed hidden name made
// from the file's (".<name>.rewrite"): one left by a kill is replaced by the next rewrite.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dos_names.h"
#include "common/host_path.h"

namespace dos {

class FileRewrite {
 public:
  // Starts a rewrite of an existing file; a file that cannot be opened is a Fault.
  explicit FileRewrite(const DosName& name);
  ~FileRewrite();  // without commit(), the old file stays and the temporary file is removed
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;

  void write(std::string_view bytes);
  // The text followed by CR LF.
  void write_line(std::string_view text);
  // Puts the new content in place (or leaves the file alone when nothing changed).
  void commit();
  // After commit(): whether the file's content changed.
  bool changed() const { return changed_; }

 private:
  void start_temporary();
  void flush();
  std::string name_;
  HostPath target_;     // the real file on the host
  HostPath temporary_;  // the temporary file beside it, once one was needed
  int original_fd_ = -1;
  int temporary_fd_ = -1;
  std::uint64_t matched_ = 0;    // bytes written so far that equal the old content
  std::string compare_;          // old content read ahead for the comparison
  std::size_t compare_pos_ = 0;  // the next byte of compare_ to compare
  std::string buffer_;
  bool changed_ = false;
  bool committed_ = false;
};

}  // namespace dos
