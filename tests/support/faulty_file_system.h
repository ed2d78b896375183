// A file system for tests that wraps another and counts its operations: operation N can fail with
// a chosen errno, or the run can stop dead at operation N, as a kill or a power cut would (nothing
// of N or after it happens). Every primitive of FileSystem is one operation. It also keeps which
// files were written since they were last synced, so a test can take away what a power cut would
// (nothing unsynced may be trusted).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace dos {

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Operation `n` (from 1) fails with `error`; every other operation is passed on.
  void fail_at(std::int64_t n, int error) {
    fail_at_ = n;
    error_ = error;
  }
  // At operation `n`, `stop` is called instead (in a forked child it calls _exit, so nothing after
  // it runs).
  void stop_at(std::int64_t n, std::function<void()> stop) {
    stop_at_ = n;
    stop_ = std::move(stop);
  }
  // `watch` is called before every operation with its number and "<primitive> <path>", and the
  // operation then goes ahead: a test makes another process's change there (an upload appended to
  // a DIR file) at an exact point of the run. It must not use the file system itself.
  void watch(std::function<void(std::int64_t n, const std::string& operation)> watch) {
    watch_ = std::move(watch);
  }
  // The number of operations so far.
  std::int64_t operations() const { return count_; }
  // The operation that failed or stopped, as "<primitive> <path>", once it has happened.
  const std::string& faulted() const { return faulted_; }

  // A file written since it was last synced, and its length when it was (its length when the
  // run first wrote to it).
  struct Unsynced {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t synced_length = 0;
  };
  std::vector<Unsynced> unsynced() const;

  int open(const HostPath& path, OpenMode mode) override;
  int open_folder(const HostPath& path) override;
  int open_in(int folder, const std::string& name, OpenMode mode) override;
  bool read_folder(int folder, const FolderVisitor& visit) override;
  bool status(const HostPath& path, bool follow_links, FileStatus& status) override;
  bool status_in(int folder, const std::string& name, bool follow_links,
                 FileStatus& status) override;
  bool status_of(int file, FileStatus& status) override;
  std::int64_t read(int file, char* data, std::size_t size) override;
  std::int64_t read_at(int file, char* data, std::size_t size, std::uint64_t offset) override;
  bool write(int file, std::string_view bytes) override;
  bool write_at(int file, std::string_view bytes, std::uint64_t offset) override;
  bool sync(int file) override;
  bool start_sync(int file) override;
  bool set_permissions(int file, const FileStatus& like) override;
  bool close(int file) override;
  bool rename(const HostPath& from, const HostPath& to) override;
  bool exchange(const HostPath& first, const HostPath& second) override;
  bool rename_new(const HostPath& from, const HostPath& to) override;
  bool remove(const HostPath& path) override;
  bool real_path(const HostPath& path, HostPath& real) override;
  bool sync_folder(const HostPath& folder) override;
  bool make_private_folder(const HostPath& pattern, HostPath& made) override;
  bool remove_folder(const HostPath& folder) override;
  bool lock(int file) override;
  bool may_write(const HostPath& path) override;
  bool may_give(const FileStatus& like) override;
  bool fixed_content(int file, bool& fixed) override;
  std::uint32_t running_user() override;

 private:
  // Counts one operation; false when it is to fail (errno set).
  bool pass(std::string_view what, std::string_view path);
  // Before a write to the file: notes it as unsynced (outside the count).
  void note_write(int file);

  FileSystem& inner_;
  std::int64_t count_ = 0;
  std::int64_t fail_at_ = 0;
  int error_ = 0;
  std::int64_t stop_at_ = 0;
  std::function<void()> stop_;
  std::function<void(std::int64_t, const std::string&)> watch_;
  std::string faulted_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> unsynced_;
};

}  // namespace dos
