// A picture folder of the configuration as the scan meets it: its identity and whether it can be
// read, looked at through the file system as name resolution does.
#include "reporter/picture_folder.h"

#include <cerrno>
#include <optional>
#include <string>

#include "files/dos_files.h"
#include "files/file_system.h"
#include "process/fault.h"
#include "reporter/text_format.h"
#include "text/blanks.h"

namespace {

// The causes for which a name does not lead to a folder: it, or a folder on its way, is missing
// or a file.
bool is_absent(int error) {
  return error == ENOENT || error == ENOTDIR;
}

[[noreturn]] void folder_fault(std::string_view what, std::string_view entry) {
  system_fault(what, "picture folder " + trim(entry));
}

}  // namespace

std::optional<std::string> picture_folder_identity(std::string_view entry) {
  const dos::HostPath path = dos::resolve(dos::DosName(trim(entry)));
  dos::HostPath real;
  if (dos::file_system().real_path(path, real)) return real.text();
  // A folder that cannot be reached is no repeat of one scanned; the scan finds it empty and
  // then says why.
  if (is_absent(errno) || errno == EACCES) return std::nullopt;
  folder_fault("cannot find", entry);
}

FolderState picture_folder_state(std::string_view entry) {
  dos::FileSystem& files = dos::file_system();
  const dos::HostPath path = dos::resolve(dos::DosName(trim(entry)));
  dos::FileStatus status;
  if (!files.status(path, true, status)) {
    if (is_absent(errno)) return FolderState::missing;
    if (errno == EACCES) return FolderState::unreadable;
    folder_fault("cannot examine", entry);
  }
  if (status.kind != dos::FileKind::folder) return FolderState::missing;
  const int folder = files.open_folder(path);
  if (folder < 0) {
    if (errno == EACCES) return FolderState::unreadable;
    folder_fault("cannot open", entry);
  }
  // A folder that may be listed but not searched shows names whose files cannot be reached.
  std::optional<std::string> first_name;
  bool reachable = files.read_folder(folder, [&first_name](const dos::FolderEntry& found) {
    if (!first_name) first_name = std::string(found.name);
  });
  dos::FileStatus first;
  if (reachable && first_name) reachable = files.status_in(folder, *first_name, false, first);
  const int error = errno;
  files.close(folder);
  if (reachable) return FolderState::readable;
  if (error == EACCES) return FolderState::unreadable;
  errno = error;
  folder_fault("cannot read", entry);
}
