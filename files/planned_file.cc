// The check of a file a run means to rewrite, made once, before anything changes.
#include "files/planned_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "files/dos_files.h"
#include "process/fault.h"

namespace dos {

namespace {

std::string cause(int error) {
  return std::strerror(error);
}

// Why the run may not replace the file, or nothing.
std::string refusal_of(const PlannedFile& file, bool fixed) {
  FileSystem& fs = file_system();
  const std::string prefix = "cannot rewrite " + file.name + ": ";
  if (fixed) return prefix + "it is append-only or immutable";
  if (!fs.may_write(file.target)) return prefix + cause(errno);
  // The new content is renamed in from a file made beside it.
  if (!fs.may_write(file.target.folder())) return prefix + "its folder: " + cause(errno);
  if (!fs.may_give(file.status)) {
    return prefix + "its owner and group (user " + std::to_string(file.status.owner) + ", group " +
           std::to_string(file.status.group) + ") cannot be kept: " + cause(errno);
  }
  return {};
}

// Times a name replaced while it is checked is checked again from its new state.
constexpr int kMostLooks = 3;

// The plan of the file the name leads to; nothing when it was replaced while it was checked.
std::optional<PlannedFile> plan_once(const DosName& name) {
  FileSystem& fs = file_system();
  PlannedFile file;
  file.name = name.text();
  const std::string& shown = file.name;
  file.path = resolve(name);
  // Each look is at one thing, never through a link that could be swapped in meanwhile; the file
  // opened at the end must be the one looked at.
  FileStatus listed;
  if (!fs.status(file.path, false, listed)) system_fault("cannot open", shown);
  file.target = file.path;
  if (listed.kind == FileKind::link) {
    if (!fs.real_path(file.path, file.target)) system_fault("cannot open", shown);
    FileStatus again;
    if (!fs.status(file.path, false, again)) system_fault("cannot open", shown);
    if (!again.same_file(listed)) return std::nullopt;
  }
  if (!fs.status(file.target, false, file.status)) system_fault("cannot open", shown);
  // Never opened otherwise: opening a FIFO would wait for ever.
  if (file.status.kind != FileKind::regular)
    fault("cannot rewrite " + shown + ": not an ordinary file");
  if (listed.kind == FileKind::link) {
    const std::uint32_t user = fs.running_user();
    if (listed.owner != user && listed.owner != file.status.owner) {
      fault("cannot rewrite " + shown + ": it is a symbolic link made by user " +
            std::to_string(listed.owner) + " to a file of user " +
            std::to_string(file.status.owner) +
            "; only a link of the running user or of the file's owner is followed");
    }
  }
  const int handle = fs.open(file.target, OpenMode::read);
  if (handle < 0) {
    // A file the run may neither read nor replace is named for the second.
    const int error = errno;
    file.refusal = refusal_of(file, false);
    if (!file.may_rewrite()) fault(file.refusal);
    errno = error;
    system_fault("cannot open", shown);
  }
  FileStatus opened;
  bool fixed = false;
  const bool known = fs.status_of(handle, opened) && fs.fixed_content(handle, fixed);
  const int error = errno;
  fs.close(handle);
  errno = error;
  if (!known) system_fault("cannot open", shown);
  if (!opened.same_file(file.status) || opened.kind != FileKind::regular) return std::nullopt;
  file.status = opened;
  file.refusal = refusal_of(file, fixed);
  return file;
}

}  // namespace

PlannedFile plan_file(const DosName& name) {
  for (int looks = 0; looks < kMostLooks; ++looks) {
    if (std::optional<PlannedFile> file = plan_once(name)) return *file;
  }
  fault("cannot rewrite " + name.text() + ": it kept being replaced while it was checked");
}

namespace {

// The file the path leads to now; false when nothing is there. Any other failure is a Fault.
bool leads_to(const HostPath& path, const PlannedFile& file, FileStatus& now) {
  if (file_system().status(path, true, now)) return true;
  if (errno != ENOENT && errno != ENOTDIR) system_fault("cannot open", file.name);
  return false;
}

}  // namespace

bool replan(PlannedFile& file) {
  try {
    file = plan_file(file.name);
  } catch (const Fault&) {
    return false;
  }
  return true;
}

bool still_planned(const PlannedFile& file) {
  FileStatus now;
  if (!leads_to(file.path, file, now) || !now.same_file(file.status)) return false;
  return leads_to(file.target, file, now) && now.same_file(file.status);
}

}  // namespace dos
