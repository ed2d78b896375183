// A child process for a piece of work, the interrupt signals passed on to it while it runs.
#include "reporter/child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_child = 0;

void pass_on(int signal_number) {
  const pid_t child = g_child;
  if (child > 0) kill(child, signal_number);
}

}  // namespace

ChildRun::ChildRun() {
  struct sigaction action {};
  action.sa_handler = pass_on;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kPassedOn[i], &action, &old_[i]);
}

ChildRun::~ChildRun() {
  for (int i = 0; i < 3; ++i) sigaction(kPassedOn[i], &old_[i], nullptr);
}

int ChildRun::run(const std::function<int()>& body) {
  // The fork copies the stdio buffers too; text left in them would come out twice, once from each
  // process.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return body();
  if (pid == 0) {
    for (int i = 0; i < 3; ++i) sigaction(kPassedOn[i], &old_[i], nullptr);
    const int status = body();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors the child has from its parent, and
    // flushes nothing, hence the flush just before it.
    _exit(status);
  }
  g_child = pid;
  int status = 0;
  pid_t ended;
  // The handlers are installed without SA_RESTART, so a passed-on signal can break off the wait;
  // the child must then be waited for again.
  do {
    ended = waitpid(pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  g_child = 0;
  if (ended != pid) return 2;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
