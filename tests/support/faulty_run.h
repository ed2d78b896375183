// Test support: a program's entry function run in a forked child over a FaultyFileSystem, so that
// a test can fail any one file operation of a whole run, or stop the run dead at it, as a kill
// would, and then look at what the run left.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What happens at operation `at` (from 1) of the run. A stop is a power cut: nothing of that
// operation or after it happens, and every file written since it was last synced loses what was
// written after that sync. A signal is raised just before the operation (a Ctrl-C, a kill -TERM
// at that instant); the program's own handlers, where it installed them, take it.
struct Injection {
  enum class Kind { none, fail, stop, signal };
  Kind kind = Kind::none;
  std::int64_t at = 0;
  int error = 0;  // for a failure: the errno the operation gives; for a signal: its number
};

// The exit status of a run stopped at its operation.
inline constexpr int kStoppedStatus = 86;

struct FaultyRun {
  int status = -1;              // exit status; kStoppedStatus when it was stopped
  std::string output;           // standard output (the transcript)
  std::int64_t operations = 0;  // file operations made (up to the stop)
  std::string faulted;          // the operation that failed or stopped the run
};

// Runs `program` (e.g. pixtal_program with its arguments) in a child process in `folder`, with
// `input` on standard input, the local time in UTC, a fixed report clock and pixlst found beside
// the other executables. A fork that fails, or a run that does not end in time, is a test failure.
// `watch`, where given, is called in the run before each of its operations
// (FaultyFileSystem::watch): another process's change at an exact point of the run.
using Watch = std::function<void(std::int64_t n, const std::string& operation)>;
FaultyRun run_faulty(const std::function<int()>& program, const std::string& folder,
                     std::string_view input, const Injection& injection, const Watch& watch = {});

}  // namespace testing_support
