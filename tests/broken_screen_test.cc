// pixtal and pix-off with a screen that cannot be written (standard output to /dev/full, or
// closed) and with pix-off's input closed or left non-blocking, run as the real executables: never
// an abort, one line on standard error and exit status 255, no DIR file touched; a closed input
// answers N; a non-blocking input is waited for, not spun on. And a fault line in a log is one
// line, however long.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BoardFiles;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::ScratchDir;
using testing_support::write_board;

enum class Stream { pipe, closed, full, non_blocking_pipe, file };

struct Ended {
  int status = -1;  // exit status, or 128 + signal number
  std::string output;
  std::string errors;
  double cpu_seconds = 0;
};

// A program that never reads its input (pixtal) may have ended before it is sent: the write
// then fails, and that is no fault of the program.
void send_input(int fd, const std::string& input) {
  if (!input.empty() && write(fd, input.data(), input.size()) < 0) return;
}

// Runs `program` in `folder` with standard input and output as asked; `input` is written to an
// input pipe after `input_delay_ms`, then the pipe is closed. Standard error is captured. A run
// still going after 30 seconds is killed.
Ended run_with(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder, Stream in, Stream out, const std::string& input = {},
               int input_delay_ms = 0, const std::string& output_file = {}) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  if (in == Stream::non_blocking_pipe) fcntl(in_pipe[0], F_SETFL, O_NONBLOCK);
  pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return {};
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(err_pipe[1], 2);
    if (in == Stream::closed) {
      close(0);
    } else {
      dup2(in_pipe[0], 0);
    }
    if (out == Stream::closed) {
      close(1);
    } else if (out == Stream::full || out == Stream::file) {
      int full = out == Stream::full
                     ? open("/dev/full", O_WRONLY)
                     : open(output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (full < 0) _exit(126);
      dup2(full, 1);
      close(full);
    } else {
      dup2(out_pipe[1], 1);
    }
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    setenv("LC_ALL", "C", 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  signal(SIGPIPE, SIG_IGN);
  if (in != Stream::closed && input_delay_ms == 0) {
    send_input(in_pipe[1], input);
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  Ended ended;
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::seconds(30);
  bool input_sent = in_pipe[1] < 0;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&ended.output, &ended.errors};
  int open_count = 2;
  while (open_count > 0 && std::chrono::steady_clock::now() < deadline) {
    if (!input_sent &&
        std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(input_delay_ms)) {
      send_input(in_pipe[1], input);
      close(in_pipe[1]);
      input_sent = true;
    }
    if (poll(fds, 2, 20) < 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[4096];
      ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open_count;
      }
    }
  }
  if (!input_sent) close(in_pipe[1]);
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  rusage usage{};
  bool ended_in_time = false;
  while (std::chrono::steady_clock::now() < deadline + std::chrono::seconds(1)) {
    pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) {
      ended_in_time = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended_in_time) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    ADD_FAILURE() << program << " did not end";
  }
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ended.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return ended;
}

const std::string kDirFile = crlf_lines(
    {"PIC1.GIF      123456  05-26-90  A picture", std::string(31, ' ') + "| [640x480x256]"});

// A board: the two configuration files, one picture folder, one DIR file.
BoardFiles small_board(const std::string& line_3 = "0") {
  return {testing_support::configuration_lines(line_3, {"PICS"}, "Pictures"),
          {"DIR1"},
          {},
          {{"DIR1", kDirFile}, {"PICS/PIC1.GIF", gif_bytes(640, 480)}}};
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BrokenScreen, IsOneLineOnStandardErrorExit255AndNoDirFileTouched) {
  struct Case {
    const char* program;
    Stream out;
    const char* error_line;
  };
  const Case cases[] = {
      {"pixtal", Stream::full, "pixtal: Cannot write standard output: No space left on device\n"},
      {"pixtal", Stream::closed, "pixtal: Cannot write standard output: Bad file descriptor\n"},
      {"pix-off", Stream::full, "pix-off: Cannot write standard output: No space left on device\n"},
      {"pix-off", Stream::closed, "pix-off: Cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    ScratchDir board;
    write_board(board.path(), small_board());
    std::string config = std::string(c.program) == "pixtal" ? "PIXTAL.CFG" : "PIXTALO.CFG";
    std::vector<std::string> before = names_in(board.path());
    Ended run = run_with(executable(c.program), {config}, board.path(), Stream::pipe, c.out, "yy");
    std::string label = std::string(c.program) + (c.out == Stream::full ? " > /dev/full" : " >&-");
    EXPECT_EQ(run.status, 255) << label;
    EXPECT_EQ(run.errors, c.error_line) << label;
    EXPECT_EQ(board.read("DIR1"), kDirFile) << label;
    EXPECT_EQ(names_in(board.path()), before) << label << ": no work file left, none made";
  }
}

TEST(PixOffInput, ClosedInputAnswersNAndTouchesNothing) {
  ScratchDir board;
  write_board(board.path(), small_board());
  Ended run =
      run_with(executable("pix-off"), {"PIXTALO.CFG"}, board.path(), Stream::closed, Stream::pipe);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(testing_support::without_run_heading(run.output),
            "Have you backed up your DIR files as explained in the documentation? (Y/N)\n"
            "Please back up your PCBoard DIR files then re-run this program ...\n");
  EXPECT_EQ(board.read("DIR1"), kDirFile);
}

TEST(PixOffInput, NonBlockingInputIsWaitedForNotSpunOn) {
  ScratchDir board;
  write_board(board.path(), small_board());
  Ended run = run_with(executable("pix-off"), {"PIXTALO.CFG"}, board.path(),
                       Stream::non_blocking_pipe, Stream::pipe, "yy", 1000);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(board.read("DIR1"), crlf_lines({"PIC1.GIF      123456  05-26-90  A picture"}));
  // A second of waiting for the answers: a wait in poll() takes next to no processor time, a loop
  // over read() the whole second.
  EXPECT_LT(run.cpu_seconds, 0.3);
}

// In a log, a fault line longer than the screen is one line, not wrapped at column 80.
TEST(FaultLine, IsWrittenWholeInTheTranscript) {
  ScratchDir board;
  // A picture folder of a long name, and a lister beside pixtal that fails on it.
  const std::string long_folder = "PICS/" + std::string(70, 'D');
  BoardFiles files = small_board();
  files.config.back() = long_folder;
  files.folders.push_back(long_folder);
  write_board(board.path(), files);
  board.make_dir("alone");
  fs::copy_file(executable("pixtal"), board.at("alone/pixtal"));
  fs::permissions(board.at("alone/pixtal"), fs::perms::owner_all);
  board.write("alone/pixlst", "#!/bin/sh\nexit 3\n");
  fs::permissions(board.at("alone/pixlst"), fs::perms::owner_all);
  Ended pixtal =
      run_with(board.at("alone/pixtal"), {"PIXTAL.CFG"}, board.path(), Stream::pipe, Stream::pipe);
  EXPECT_EQ(pixtal.status, 255);
  std::size_t at = pixtal.output.find("pixtal: ");
  ASSERT_NE(at, std::string::npos) << pixtal.output;
  std::string line = pixtal.output.substr(at, pixtal.output.find('\n', at) - at);
  EXPECT_GT(line.size(), 80u);
  EXPECT_EQ(line, "pixtal: pixlst failed on picture folder " + long_folder + " (exit status 3)");

  std::string long_name = "PCB/" + std::string(70, 'D') + "/DIR1";
  board.make_dir(long_name);  // a folder where the DIR file should be
  board.write("PIXTALO.CFG", crlf_lines({long_name}));
  Ended pix_off = run_with(executable("pix-off"), {"PIXTALO.CFG"}, board.path(), Stream::pipe,
                           Stream::pipe, "yy");
  EXPECT_EQ(pix_off.status, 255);
  EXPECT_NE(
      pix_off.output.find("\npix-off: cannot rewrite " + long_name + ": not an ordinary file\n"),
      std::string::npos)
      << pix_off.output;
}

// A log on a disk that fills in the middle of the DIR annotation (a cron job's log): the run goes
// on with the screen dropped to the end of that phase, so every DIR file is annotated whole, then
// stops with one line on standard error and exit status 255. Needs root, for the small disk.
TEST(BrokenScreen, LogOnADiskThatFillsStopsAfterTheDirFilesAreWhole) {
  ScratchDir board;
  board.write("PIXTAL.CFG",
              crlf_lines({"PIXTALO.CFG", "Pictures", "0", "32", "Sub", "IBM", "ANSI", "PICS"}));
  std::vector<std::string> names;
  for (int k = 1; k <= 30; ++k) {
    std::vector<std::string> lines = {"Pictures " + std::to_string(k), ""};
    for (int n = 1; n <= 5; ++n) {
      std::string entry = "PIC" + std::to_string((n + k) % 50 + 1) + ".GIF";
      entry.resize(12, ' ');
      lines.push_back(entry + "  123456  05-26-90  Picture " + std::to_string(k) + "/" +
                      std::to_string(n));
    }
    names.push_back("DIR" + std::to_string(k));
    board.write(names.back(), crlf_lines(lines));
  }
  board.write("PIXTALO.CFG", crlf_lines(names));
  for (int n = 1; n <= 50; ++n)
    board.write("PICS/PIC" + std::to_string(n) + ".GIF",
                gif_bytes(static_cast<std::uint16_t>(600 + n), 480));
  ScratchDir whole_run;
  fs::copy(board.path(), whole_run.path(), fs::copy_options::recursive);
  Ended reference =
      run_with(executable("pixtal"), {"PIXTAL.CFG"}, whole_run.path(), Stream::pipe, Stream::pipe);
  ASSERT_EQ(reference.status, 0) << reference.errors;

  std::string disk = board.at("log-disk");
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs for a full disk (" << std::strerror(errno)
                 << "); the test needs root rights";
  struct statvfs space {};
  ASSERT_EQ(statvfs(disk.c_str(), &space), 0);
  std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  const std::uint64_t room = 4096;  // the log fills while the DIR files are annotated
  ASSERT_GE(reference.output.size(), room + 1000);
  board.write("log-disk/FILLER", std::string(free - room, 'F'));
  Ended run = run_with(executable("pixtal"), {"PIXTAL.CFG"}, board.path(), Stream::pipe,
                       Stream::file, {}, 0, disk + "/pixtal.log");
  std::string log = board.read("log-disk/pixtal.log");
  if (::umount2(disk.c_str(), MNT_DETACH) != 0) ADD_FAILURE() << "cannot unmount " << disk;
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.errors, "pixtal: Cannot write standard output: No space left on device\n");
  // Each run's log opens with its own heading (program, version, time): the rest is compared.
  const std::string rest = testing_support::without_run_heading(log);
  const std::string reference_rest = testing_support::without_run_heading(reference.output);
  EXPECT_EQ(rest, reference_rest.substr(0, rest.size())) << "the log up to the full disk";
  EXPECT_LT(log.size(), reference.output.size());
  for (const std::string& name : names)
    EXPECT_TRUE(board.read(name) == whole_run.read(name)) << name << " annotated whole";
}

}  // namespace
