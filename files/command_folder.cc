// Entering the folder of a configuration file named with its folder.
#include "files/command_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/dos_files.h"

// Splits the trimmed command tail at its last separator, makes the resolved front part the
// process's current folder and returns the rest as the name. A tail that is blank or has no
// separator comes back untouched, outer blanks included, and no folder is changed.
CommandName enter_command_folder(std::string_view program, std::string_view command_tail) {
  const std::size_t first = command_tail.find_first_not_of(' ');
  if (first == std::string_view::npos) return {std::string(command_tail), {}};
  const std::string_view tail =
      command_tail.substr(first, command_tail.find_last_not_of(' ') - first + 1);
  const std::size_t last = tail.find_last_of("/\\");
  if (last == std::string_view::npos) return {std::string(command_tail), {}};

  // A folder at the root ("/PIXTAL.CFG") keeps its separator.
  const std::string_view folder = tail.substr(0, last == 0 ? 1 : last);
  if (chdir(dos::resolve(folder).c_str()) == 0) return {std::string(tail.substr(last + 1)), {}};
  // Copied at once, because building the strings below may change errno.
  const int error = errno;
  std::string line = std::string(program) + ": ";
  if (error == ENOENT) {
    line += "folder " + std::string(folder) + " does not exist";
  } else if (error == ENOTDIR) {
    line += std::string(folder) + " is not a folder";
  } else {
    line += "cannot enter folder " + std::string(folder) + ": " + std::strerror(error);
  }
  // The name is empty here, but so it is for a tail ending in a separator, so only `error` tells a
  // failure.
  return {{}, line};
}
