// Test support: bounded waits for child processes.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace testing_support {

namespace {

// An exit with 3 gives 3; a child ended by SIGKILL (9) gives 137, as a shell reports it.
int exit_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // The cast drops fractions, so 0.9 ms left already counts as 0.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

int wait_until(pid_t pid, std::chrono::steady_clock::time_point deadline, bool* timed_out) {
  if (timed_out) *timed_out = false;
  // To kill(), 0 means the caller's process group and -1 every process it may signal, so neither
  // may get through.
  if (pid <= 0) return -1;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return exit_status(status);
    if (done < 0 && errno != EINTR) return -1;
    // Tested after waitpid, so a child that has already ended is reaped normally even when the
    // deadline has passed.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    // Doubles from 50 microseconds up to 6.4 ms: short runs are noticed quickly, long ones polled
    // rarely.
    if (pause < std::chrono::milliseconds(5)) pause *= 2;
  }
  if (timed_out) *timed_out = true;
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return exit_status(status);
}

int wait_for_run(pid_t pid, const char* what) {
  bool timed_out = false;
  const int status = wait_until(pid, std::chrono::steady_clock::now() + kRunLimit, &timed_out);
  EXPECT_FALSE(timed_out) << what << " did not end in time";
  return status;
}

}  // namespace testing_support
