// Listing a folder's files under their host names, through the file system.
#include "reporter/folder_listing.h"

#include <algorithm>
#include <cerrno>

#include "files/dos_files.h"
#include "files/file_system.h"

namespace dos {

// Collects the names of a folder's regular files and sorts them, so the result does not depend on
// the order of reading; an empty folder name means the current folder.
FolderListing list_folder(const DosName& folder) {
  FolderListing listing;
  FileSystem& files = file_system();
  const int handle =
      files.open_folder(folder.text().empty() ? HostPath::current_folder() : resolve(folder));
  if (handle < 0) {
    listing.error = errno;
    return listing;
  }
  std::string name;
  const bool read = files.read_folder(handle, [&](const FolderEntry& entry) {
    name = entry.name;
    FileStatus status;
    // An entry whose status cannot be read, such as a link to nothing, is left out without setting
    // the error.
    if (files.status_in(handle, name, /*follow_links=*/true, status) &&
        status.kind == FileKind::regular)
      listing.files.push_back(name);
  });
  // Names gathered before the failure stay in the listing.
  if (!read) listing.error = errno;
  files.close(handle);
  std::sort(listing.files.begin(), listing.files.end());
  return listing;
}

}  // namespace dos
