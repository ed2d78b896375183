// The file system the programs work on: the handful of primitives every file operation is built
// from. Abstract so that tests can wrap it (FaultyFileSystem fails or stops at any operation); the
// real one (real_file_system.cc) is the only code that makes POSIX file calls. Name resolution, the
// directory search, the text and record files and the safe rewrite are ordinary code over it.
//
// Every primitive is one operation. A handle is a number >= 0; a failed primitive gives -1 or
// false with errno set, and nothing is thrown. Relative host paths start at the current folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/host_path.h"

namespace dos {

enum class FileKind { unknown, regular, folder, link, other };

struct FileStatus {
  FileKind kind = FileKind::unknown;
  std::uint64_t size = 0;
  std::int64_t modified = 0;      // seconds since 1970
  std::uint32_t permissions = 0;  // the mode bits 07777
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  // The file's identity, and the times of its last change of content and of content or status,
  // in nanoseconds: with the size they tell whether someone else changed the file (an upload
  // appended).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t written = 0;
  std::int64_t changed = 0;

  bool same_file(const FileStatus& other) const {
    return device == other.device && inode == other.inode;
  }
  bool same_content(const FileStatus& other) const {
    return same_file(other) && size == other.size && written == other.written;
  }
  bool same_state(const FileStatus& other) const {
    return same_content(other) && changed == other.changed;
  }
};

// One name in a folder; its kind is unknown where the folder does not say.
struct FolderEntry {
  std::string_view name;
  FileKind kind = FileKind::unknown;
};
// Called for each name of a folder being read; the name lasts until it returns. It may use the
// file system; what it throws ends the reading.
using FolderVisitor = std::function<void(const FolderEntry& entry)>;

enum class OpenMode {
  // Read only, never waiting: a FIFO or a device in the file's place opens at once (a terminal
  // never as the controlling one), and the opener looks at what it opened (status_of) before it
  // reads.
  read,
  create,        // write only, created or emptied
  append,        // write only at the end, created when missing; never waits, as read
  update,        // read and write, created when missing
  update_empty,  // read and write, created or emptied
  create_new,    // write only; fails (EEXIST) when the name exists, even as a link
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const HostPath& path, OpenMode mode) = 0;
  // A folder handle, for the *_in primitives and read_folder.
  virtual int open_folder(const HostPath& path) = 0;
  virtual int open_in(int folder, const std::string& name, OpenMode mode) = 0;
  // Visits every name in the folder but . and .., in the folder's own order (nothing is kept, so
  // a folder of 100,000 pictures costs no list of its own).
  virtual bool read_folder(int folder, const FolderVisitor& visit) = 0;
  // With follow_links false a symbolic link is described itself.
  virtual bool status(const HostPath& path, bool follow_links, FileStatus& status) = 0;
  virtual bool status_in(int folder, const std::string& name, bool follow_links,
                         FileStatus& status) = 0;
  virtual bool status_of(int file, FileStatus& status) = 0;
  // Up to `size` bytes from the file position; 0 at the end.
  virtual std::int64_t read(int file, char* data, std::size_t size) = 0;
  // `size` bytes at `offset`, fewer only at the end of the file.
  virtual std::int64_t read_at(int file, char* data, std::size_t size, std::uint64_t offset) = 0;
  // All the bytes, at the file position or at `offset`.
  virtual bool write(int file, std::string_view bytes) = 0;
  virtual bool write_at(int file, std::string_view bytes, std::uint64_t offset) = 0;
  // Forces the file's data to the disk.
  virtual bool sync(int file) = 0;
  // Starts writing the file's data written so far to the disk without waiting for it, so that a
  // later sync has less to wait for. Only a hint: it makes nothing durable, and false changes
  // nothing.
  virtual bool start_sync(int file) = 0;
  // Gives the file the permission bits of `like` and, where allowed, its owner and group.
  virtual bool set_permissions(int file, const FileStatus& like) = 0;
  // The handle is closed even when false comes back (data the system could not store).
  virtual bool close(int file) = 0;
  virtual bool rename(const HostPath& from, const HostPath& to) = 0;
  // Swaps the two names in one step, both existing: each then names the file the other named, so
  // nothing loses its last name. False with EINVAL (or ENOSYS, ENOTSUP) where the file system
  // cannot.
  virtual bool exchange(const HostPath& first, const HostPath& second) = 0;
  // Renames only where `to` names nothing yet: false with EEXIST when it does, never replacing.
  virtual bool rename_new(const HostPath& from, const HostPath& to) = 0;
  virtual bool remove(const HostPath& path) = 0;
  // The path with every symbolic link followed.
  virtual bool real_path(const HostPath& path, HostPath& real) = 0;
  // Forces the folder's names (a rename into it) to the disk.
  virtual bool sync_folder(const HostPath& folder) = 0;
  // Makes a new folder of a unique name, only the owner's, from `pattern` ending in XXXXXX.
  virtual bool make_private_folder(const HostPath& pattern, HostPath& made) = 0;
  // Removes an empty folder.
  virtual bool remove_folder(const HostPath& folder) = 0;
  // An exclusive advisory lock on the open file or folder, taken without waiting and held until
  // the handle is closed (or the process ends); false with EWOULDBLOCK when another holds it.
  virtual bool lock(int file) = 0;
  // Whether the running user may write the file (its permission bits and owner); false with
  // errno set (EACCES, EROFS) when not.
  virtual bool may_write(const HostPath& path) = 0;
  // Whether a file the running user makes may be given this owner and group; false with EPERM
  // when not.
  virtual bool may_give(const FileStatus& like) = 0;
  // Whether the open file's content is fixed by the file system (append-only or immutable), so
  // that it cannot be replaced; false (errno set) when the file system cannot tell. A file system
  // without such attributes gives fixed = false.
  virtual bool fixed_content(int file, bool& fixed) = 0;
  // The user the program runs as.
  virtual std::uint32_t running_user() = 0;
};

// The file system every file operation of the programs goes through: the real one unless a test
// installed another.
FileSystem& file_system();
// Installs `system` (nullptr: the real one again) and gives the one installed before.
FileSystem* use_file_system(FileSystem* system);

}  // namespace dos
