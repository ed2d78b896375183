// Test support: starting a program without a shell, posix_spawn with standard output on a file.
#include "tests/support/run_program.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "process/fault.h"
#include "process/program_start.h"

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
