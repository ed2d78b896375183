// The file system of the host, over POSIX.
#pragma once

#include "files/file_system.h"

namespace dos {

// Carries out each FileSystem operation directly on the host and holds no state of its own, so any
// instance can work on a handle another one opened. Handles are plain descriptors that the caller
// must give back through close(). Callers normally reach it through file_system(), and a test can
// wrap an instance to change single answers.
class RealFileSystem : public FileSystem {
 public:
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
  // Takes owner, group and permissions from the given status, but not its times.
  bool set_permissions(int file, const FileStatus& like) override;
  bool close(int file) override;
  bool rename(const HostPath& from, const HostPath& to) override;
  bool exchange(const HostPath& first, const HostPath& second) override;
  // Unlike rename(), fails when the new name is already taken.
  bool rename_new(const HostPath& from, const HostPath& to) override;
  bool remove(const HostPath& path) override;
  bool real_path(const HostPath& path, HostPath& real) override;
  bool sync_folder(const HostPath& folder) override;
  bool make_private_folder(const HostPath& pattern, HostPath& made) override;
  bool remove_folder(const HostPath& folder) override;
  bool lock(int file) override;
  bool may_write(const HostPath& path) override;
  bool may_give(const FileStatus& like) override;
  // The return value says whether the question could be answered; the answer itself is in fixed.
  bool fixed_content(int file, bool& fixed) override;
  std::uint32_t running_user() override;
};

}  // namespace dos
