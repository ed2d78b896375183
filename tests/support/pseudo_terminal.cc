// Test support: a pseudo-terminal pair, the program on its slave side, the test on the master.
#include "tests/support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace testing_support {

// Runs a program on a pseudo-terminal and returns what it wrote there with its exit status. The
// child makes the slave side its terminal and starts the program; the parent reads the master
// side, typing the next keys once the text they wait for has appeared. Both share one deadline, so
// a silent program cannot hold up the test for good.
TerminalRun run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, const std::vector<std::string>& environment,
                            int rows, int columns, const std::vector<TypedKeys>& keys) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  // ptsname may return a static buffer, so the name is copied before the fork.
  std::string slave_name = ptsname(master);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only a session leader without a terminal can gain one by opening it, so this comes before
    // the open.
    setsid();
    int slave = open(slave_name.c_str(), O_RDWR);  // the session's controlling terminal
    if (slave < 0) _exit(126);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // Set before the exec, so the program finds this size from its start.
    ioctl(slave, TIOCSWINSZ, &size);
    for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
    if (slave > 2) close(slave);
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  TerminalRun run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::size_t typed = 0;
  for (;;) {
    // The search covers all output so far, so text that came before the previous keys also counts.
    if (typed < keys.size() && run.bytes.find(keys[typed].after) != std::string::npos) {
      const std::string& text = keys[typed].keys;
      if (write(master, text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
      ++typed;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    pollfd input{master, POLLIN, 0};
    // Waking every 20 ms lets the deadline be checked while the program is silent.
    if (poll(&input, 1, 20) <= 0) continue;
    char buffer[8192];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      run.bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: every slave descriptor is closed, the program has ended
    }
  }
  bool timed_out = false;
  int status = wait_until(pid, deadline + std::chrono::seconds(1), &timed_out);
  // Closed only after the wait, as closing the master hangs up the terminal and could end the
  // program early.
  close(master);
  run.status = timed_out ? -1 : status;
  return run;
}

}  // namespace testing_support
