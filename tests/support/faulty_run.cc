// Test support: in-process program runs over a faulty file system, in a forked child.
#include "tests/support/faulty_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "files/real_file_system.h"
#include "tests/support/child_process.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scratch.h"

namespace testing_support {

namespace {

// The child's report to the parent: the operation count, then the operation that faulted.
void report(int fd, const dos::FaultyFileSystem& files) {
  // The faulted operation is empty when nothing faulted, so the text then ends at the newline,
  // which run_faulty uses to split the two parts.
  std::string text = std::to_string(files.operations()) + "\n" + files.faulted();
  std::string_view left = text;
  // A write to a pipe may take only part of the text, so the rest is sent again until none is left
  // or a write fails.
  while (!left.empty()) {
    ssize_t n = ::write(fd, left.data(), left.size());
    if (n <= 0) break;
    left.remove_prefix(static_cast<std::size_t>(n));
  }
}

// What a power cut takes away: every file of the board written since it was last synced goes back
// to its length at that sync.
void lose_unsynced(const dos::FaultyFileSystem& files) {
  const std::vector<dos::FaultyFileSystem::Unsynced> unsynced = files.unsynced();
  if (unsynced.empty()) return;
  std::error_code error;
  // The child has already changed to the board's folder, so "." is the board. With an error code
  // given, a folder that cannot be read ends the walk instead of throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(".", error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    struct stat st;
    // lstat does not follow a symbolic link, so a link is skipped here and its target is not cut
    // through it.
    if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    for (const auto& file : unsynced) {
      // Device and inode still match after a rename, which a path would not. Only a longer file is
      // cut: synced at 4 bytes and now 13, it goes back to 4. A file already shorter is left
      // alone, since truncate would lengthen it with zeros.
      if (file.device == static_cast<std::uint64_t>(st.st_dev) &&
          file.inode == static_cast<std::uint64_t>(st.st_ino) &&
          file.synced_length < static_cast<std::uint64_t>(st.st_size))
        (void)truncate(it->path().c_str(), static_cast<off_t>(file.synced_length));
    }
  }
}

[[noreturn]] void child(const std::function<int()>& program, const std::string& folder,
                        int input_fd, int output_fd, int report_fd, const Injection& injection,
                        const Watch& watch) {
  // Standard error shares the output file, so messages and transcript come back together. The
  // copies made by dup2 stay open across an exec, unlike the descriptors they come from. Every
  // failure here leaves by _exit, so the child does not go on into the test runner it was forked
  // from.
  if (dup2(input_fd, 0) < 0 || dup2(output_fd, 1) < 0 || dup2(output_fd, 2) < 0) _exit(125);
  if (chdir(folder.c_str()) != 0) _exit(126);
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("SOURCE_DATE_EPOCH", "957528000", 1);
  const char* path = std::getenv("PATH");
  // The executables' folder goes first, so its programs are found before installed ones of the
  // same name.
  setenv("PATH", (std::string(PIXTAL_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);

  dos::RealFileSystem real;
  dos::FaultyFileSystem faulty(real);
  if (injection.kind == Injection::Kind::fail) faulty.fail_at(injection.at, injection.error);
  if (injection.kind == Injection::Kind::stop) {
    // The unsynced bytes are cut and the report sent before _exit, as nothing runs after it. The
    // cut uses direct system calls, so it adds no operations to the count being reported.
    faulty.stop_at(injection.at, [&faulty, report_fd] {
      lose_unsynced(faulty);
      report(report_fd, faulty);
      _exit(kStoppedStatus);
    });
  }
  if (injection.kind == Injection::Kind::signal) {
    // For this kind the error field holds the signal number. If the signal's default action ends
    // the child, no report is sent, and the parent then sees 0 operations and an empty faulted
    // text.
    const int signal_number = injection.error;
    faulty.stop_at(injection.at, [signal_number] { raise(signal_number); });
  }
  if (watch) faulty.watch(watch);
  // Set after the fork, so the parent's own file system setting is untouched.
  dos::use_file_system(&faulty);
  int status = program();
  report(report_fd, faulty);
  _exit(status);
}

}  // namespace

FaultyRun run_faulty(const std::function<int()>& program, const std::string& folder,
                     std::string_view input, const Injection& injection, const Watch& watch) {
  FaultyRun run;
  // Standard input and output are files outside the board, so nothing of them is in its folder.
  ScratchDir io;
  write_file(io.at("input"), input);
  int input_fd = ::open(io.at("input").c_str(), O_RDONLY | O_CLOEXEC);
  int output_fd = ::open(io.at("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int report_pipe[2];
  // On a failed setup the run is returned with status -1.
  if (input_fd < 0 || output_fd < 0 || pipe2(report_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot set up a faulty run: " << std::strerror(errno);
    return run;
  }
  // Text still buffered at the fork would be copied into the child, which could then write it into
  // the run's output.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) child(program, folder, input_fd, output_fd, report_pipe[1], injection, watch);
  ::close(input_fd);
  ::close(output_fd);
  ::close(report_pipe[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork failed: " << std::strerror(errno);
    ::close(report_pipe[0]);
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  std::string report;
  char buffer[4096];
  // Reading ends at end of file, which needs every write end of the pipe closed: the parent has
  // closed its copy above, and the child's goes when it exits. The pipe is emptied before the
  // wait, so a long report cannot block the child.
  for (;;) {
    pollfd ready{report_pipe[0], POLLIN, 0};
    int n = poll(&ready, 1, milliseconds_left(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ssize_t got = ::read(report_pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(report_pipe[0]);
  bool timed_out = false;
  // The same deadline covers reading and waiting, so the two together keep to one time limit.
  run.status = wait_until(pid, deadline, &timed_out);
  if (timed_out) ADD_FAILURE() << "a faulty run did not end within " << kRunLimit.count() << " s";
  run.output = read_file(io.at("output"));
  // Split at the first newline only, so a path with a newline in it stays whole. "7\nremove A"
  // gives 7 and "remove A"; an empty report gives 0 and no operation.
  std::size_t line_end = report.find('\n');
  run.operations = std::atoll(report.substr(0, line_end).c_str());
  if (line_end != std::string::npos) run.faulted = report.substr(line_end + 1);
  return run;
}

}  // namespace testing_support
