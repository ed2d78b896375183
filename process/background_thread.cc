// A thread that no signal reaches: its mask is set before it starts, so not even a signal that
// comes while it starts can reach it.
#include "process/background_thread.h"

#include <signal.h>

std::thread start_background_thread(std::function<void()> body) {
  sigset_t all;
  sigfillset(&all);
  sigset_t kept;
  pthread_sigmask(SIG_BLOCK, &all, &kept);
  // A new thread starts with the mask of the thread that starts it.
  struct Restore {
    sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{kept};
  return std::thread(std::move(body));
}
