// A program's output on a pipe: posix_spawn with the pipe's write end as standard output.
#include "process/program_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "process/fault.h"
#include "process/program_start.h"

namespace {

// Room for a whole folder's listing (about 350 kB): a lister started ahead runs to its end
// instead of waiting on a full pipe while the folder before it is read.
constexpr int kPipeBytes = 1024 * 1024;

// Asks for the larger pipe; where the system allows less (an ordinary user over the system's
// largest pipe size), the pipe keeps the size it has.
void enlarge_pipe(int end) {
#ifdef F_SETPIPE_SZ
  (void)fcntl(end, F_SETPIPE_SZ, kPipeBytes);
#else
  (void)end;
#endif
}

}  // namespace

std::unique_ptr<ProgramOutput> ProgramOutput::start(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    std::string& failure) {
  // Both ends close on exec: only the child's standard output, a copy, stays open in it, so a
  // second program started meanwhile holds no end of this pipe and its end is seen.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    failure = "cannot start " + program + ": " + std::strerror(errno);
    return nullptr;
  }
  enlarge_pipe(ends[0]);
  pid_t child;
  int error = start_program(program, arguments, ends[1], child);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    failure = "cannot start " + program + ": " + std::strerror(error);
    return nullptr;
  }
  return std::unique_ptr<ProgramOutput>(new ProgramOutput(program, child, ends[0]));
}

ProgramOutput::ProgramOutput(std::string program, pid_t pid, int output)
    : program_(std::move(program)), pid_(pid), output_(output) {}

ProgramOutput::~ProgramOutput() {
  if (output_ >= 0) ::close(output_);
  if (pid_ <= 0) return;
  // A program whose output is no longer wanted (a run that stops): ended, so the wait is short.
  kill(pid_, SIGKILL);
  int status;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::int64_t ProgramOutput::read(char* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(output_, data, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

int ProgramOutput::wait() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
  int status;
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) system_fault("cannot wait for", program_);
  }
  pid_ = -1;
  return exit_status(status);
}
