// A private temporary folder of the program's own (mkdtemp), removed with everything in it when
// the object goes: where a check keeps its work files, so that nothing of the board is written.
#pragma once

#include <string>

class PrivateFolder {
 public:
  // Makes the folder under $TMPDIR (or /tmp); a folder that cannot be made is a Fault.
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // The folder's host path (absolute).
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
