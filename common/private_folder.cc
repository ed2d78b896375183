// The private temporary folder: made with mkdtemp, emptied and removed at the end.
#include "common/private_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/fault.h"

PrivateFolder::PrivateFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/pixtal-check-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) system_fault("cannot make a private folder", pattern);
  path_ = name.data();
}

PrivateFolder::~PrivateFolder() {
  // Only the run's own files are in it, none of them a folder.
  if (DIR* dir = opendir(path_.c_str())) {
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) unlink((path_ + "/" + name).c_str());
  }
  rmdir(path_.c_str());
}
