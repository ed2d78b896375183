// Work done in a child process, so that the parent can tidy up after it however it ends: an
// interrupt (Ctrl-C, SIGTERM, SIGHUP) ends the child, never the parent, which then goes on.
#pragma once

#include <signal.h>

#include <functional>

class ChildRun {
 public:
  // From here on an interrupt signal sent to this process is passed on to the child that run()
  // makes, and dropped while there is none (so what is made before run() is tidied up too).
  ChildRun();
  // The signals' handlers as they were.
  ~ChildRun();
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  // Runs `body` in a child process (with the handlers as they were) and waits for its end. Gives
  // the child's exit status (body's result), or 128 + the number of the signal that ended it.
  // When no child can be made, `body` runs in this process.
  int run(const std::function<int()>& body);

 private:
  struct sigaction old_[3];
};
