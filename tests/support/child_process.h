// Test support: waiting for a child process within a time limit, safe as root: only a pid that
// fork() really gave is ever signalled, and no wait blocks for ever.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace testing_support {

// How long a test waits for one program run before it kills it.
inline constexpr std::chrono::seconds kRunLimit{60};

// Waits for the child `pid` (> 0, from fork()) until the deadline; a child still running then is
// killed and reaped, and `timed_out` set. Gives the exit status, or 128 + the signal number; -1
// when there is no such child.
int wait_until(pid_t pid, std::chrono::steady_clock::time_point deadline,
               bool* timed_out = nullptr);

// Waits for the child `pid` (from fork()) within kRunLimit, as wait_until does; a test failure
// names `what` when it had to be killed.
int wait_for_run(pid_t pid, const char* what = "the program");

// Milliseconds left until the deadline, for poll() (0 once it has passed).
int milliseconds_left(std::chrono::steady_clock::time_point deadline);

}  // namespace testing_support
