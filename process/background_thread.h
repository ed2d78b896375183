// A thread that does a piece of the program's work beside the main thread; no signal reaches
// it, so every signal goes to the main thread and its handlers (interrupt.h) as before.
#pragma once

#include <functional>
#include <thread>

// Starts `body` on a new thread with every signal blocked; the caller's own mask is kept.
std::thread start_background_thread(std::function<void()> body);
