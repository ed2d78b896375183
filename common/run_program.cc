// Starting a program without a shell: posix_spawn with standard output on a file.
#include "common/run_program.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/fault.h"
#include "common/file_system.h"
#include "common/program_start.h"

namespace {

bool is_executable_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string running_folder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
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
    std::string candidate = entry.empty() ? wanted : std::string(entry) + "/" + wanted;
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const dos::HostPath& stdout_path, std::string_view shown_name) {
  // Opened here rather than in the child, so a failure names the file and not the program. The
  // handle of the file system is a host file descriptor, which the child is given as its output.
  dos::FileSystem& fs = dos::file_system();
  int output = fs.open(stdout_path, dos::OpenMode::create);
  if (output < 0) system_fault("cannot create", shown_name);

  pid_t child;
  int error = start_program(program, arguments, output, child);
  fs.close(output);
  if (error != 0) fault("cannot start " + program + ": " + std::strerror(error));

  int status;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) system_fault("cannot wait for", program);
  }
  return exit_status(status);
}
