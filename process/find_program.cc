// Finding a program: beside the running executable, then on each folder of PATH.
#include "process/find_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

bool is_executable_file(const std::string& path) {
  struct stat st;
  // A folder can have its execute bit set too, so access() alone would let one through; stat()
  // follows links, so a link to a program counts.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string running_folder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  // readlink() ends its result with no NUL, so the length has to come from n.
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  // The slash stays on, so the caller can append a name directly.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string find_program(std::string_view name) {
  std::string wanted(name);
  if (wanted.empty()) return {};
  if (wanted.find('/') != std::string::npos) return is_executable_file(wanted) ? wanted : "";
  std::string folder = running_folder();
  if (!folder.empty() && is_executable_file(folder + wanted)) return folder + wanted;
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view folders = path;
  while (true) {
    std::size_t colon = folders.find(':');
    std::string_view entry = folders.substr(0, colon);
    // An empty entry stands for the current folder: with PATH "/a::/b", tool is tried as /a/tool,
    // tool and /b/tool.
    std::string candidate = entry.empty() ? wanted : std::string(entry) + "/" + wanted;
    if (is_executable_file(candidate)) return candidate;
    // Tested after the try, so that the last entry, which no colon follows, is looked at too.
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}
