// The private temporary folder: made unique and only the owner's, emptied and removed at the end,
// all through the file system.
#include "reporter/private_folder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "process/fault.h"

PrivateFolder::PrivateFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/pixtal-check-XXXXXX";
  dos::HostPath made;
  if (!dos::file_system().make_private_folder(dos::HostPath(pattern), made))
    system_fault("cannot make a private folder", pattern);
  path_ = made.text();
}

PrivateFolder::~PrivateFolder() {
  // Only the run's own files are in it, none of them a folder.
  dos::FileSystem& files = dos::file_system();
  const dos::HostPath folder(path_);
  std::vector<std::string> names;
  const int handle = files.open_folder(folder);
  if (handle >= 0) {
    files.read_folder(
        handle, [&](const dos::FolderEntry& entry) { names.push_back(std::string(entry.name)); });
    files.close(handle);
  }
  for (const std::string& name : names) files.remove(folder / name);
  files.remove_folder(folder);
}
