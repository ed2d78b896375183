// Every ordinary file of a folder under its host name, long and odd names included: what a check
// compares with what the DOS search sees.
#pragma once

#include <string>
#include <vector>

#include "files/dos_names.h"

namespace dos {

struct FolderListing {
  int error = 0;                   // 0, or the errno of a folder that cannot be read (ENOENT...)
  std::vector<std::string> files;  // host names of the regular files (links followed), byte order
};

// The folder named by a DOS name, resolved as every other name.
FolderListing list_folder(const DosName& folder);

}  // namespace dos
