// Test support: scratch folders, whole files and running the built programs.
#include "tests/support/scratch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace testing_support {

namespace fs = std::filesystem;

// Gives each test a scratch folder, reads and writes whole files, runs a program with its streams
// captured, and takes apart the text it printed. run forks the program with three pipes, drain
// moves bytes through them until both outputs close or the deadline passes, and the exit is then
// collected under the same deadline. ScratchDir owns its folder from mkdtemp here to its
// destructor, which deletes it unless the current test has failed.
ScratchDir::ScratchDir() {
  std::string base = fs::temp_directory_path().string() + "/pixtal-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null byte.
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // current_test_info is null outside a running test; the folder is then removed.
  bool failed = test && test->result() && test->result()->Failed();
  if (failed) {
    std::cerr << "scratch folder kept: " << path_ << "\n";
    return;
  }
  std::error_code ignored;
  // Make everything removable again (tests take permissions away).
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Done before the iterator steps into this folder, which needs read and search permission on
    // it. Links are left out because fs::permissions would change their target, which may lie
    // outside the scratch folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ScratchDir::at(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void ScratchDir::write(std::string_view name, std::string_view bytes) const {
  fs::path p = at(name);
  fs::create_directories(p.parent_path());
  write_file(p.string(), bytes);
}

std::string ScratchDir::read(std::string_view name) const {
  return read_file(at(name));
}

// lstat, so a link whose target is missing still counts as existing.
bool ScratchDir::exists(std::string_view name) const {
  struct stat st;
  return lstat(at(name).c_str(), &st) == 0;
}

void ScratchDir::make_dir(std::string_view name) const {
  fs::create_directories(at(name));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Watches the pipes in one poll loop, because reading one output to its end first could leave the
// program stuck on a full pipe for the other. It takes over the three descriptors: each is closed
// here and set to -1 once done. Open input alone does not keep the loop going, so a program that
// ends without reading it is no obstacle.
void drain(int out_fd, int err_fd, int in_fd, std::string_view input, RunResult& result,
           std::chrono::steady_clock::time_point deadline) {
  std::size_t sent = 0;
  // With nothing to send, closing at once lets the program read end of file instead of waiting.
  if (in_fd >= 0 && input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  char buffer[65536];
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    // Places in fds for this round, -1 for a closed descriptor: once err_fd is closed, output is
    // at 0 and input at 1.
    int out_i = -1, err_i = -1, in_i = -1;
    if (out_fd >= 0) {
      fds[n] = {out_fd, POLLIN, 0};
      out_i = n++;
    }
    if (err_fd >= 0) {
      fds[n] = {err_fd, POLLIN, 0};
      err_i = n++;
    }
    if (in_fd >= 0) {
      fds[n] = {in_fd, POLLOUT, 0};
      in_i = n++;
    }
    int ready = poll(fds, n, milliseconds_left(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // an error, or the run is over its time

    auto take = [&](int& fd, int i, std::string& into) {
      // A hang-up counts as readable too: bytes may remain in the pipe after the writer has gone,
      // and a read of 0 marks the real end.
      if (i < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // End of file or an error finishes this stream; an interrupted read leaves it open for the
        // next round.
        close(fd);
        fd = -1;
      }
    };
    take(out_fd, out_i, result.output);
    take(err_fd, err_i, result.errors);
    if (in_i >= 0 && (fds[in_i].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(in_fd, input.data() + sent, input.size() - sent);
      if (put > 0) sent += static_cast<std::size_t>(put);
      // Closing gives the program its end of input. After a failed write, as when the program no
      // longer reads, the rest of the input is dropped.
      if (put < 0 || sent == input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  // Descriptors are still open here when the time ran out, when poll failed, or when both outputs
  // closed before all input was taken.
  if (in_fd >= 0) close(in_fd);
  if (out_fd >= 0) close(out_fd);
  if (err_fd >= 0) close(err_fd);
}

}  // namespace

// Starts the program by fork and execv, with no shell. Failures in the child can be told to the
// parent just by exit status: 126 when the folder cannot be entered, 127 when the program cannot
// be executed. A run over the limit fails the current test, but what was captured is still
// returned.
RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder, std::string_view input,
              const std::vector<std::string>& environment) {
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (pipe(out_pipe) || pipe(err_pipe) || pipe(in_pipe)) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The copies on 0, 1 and 2 remain. If the child kept the write end of its own input pipe, it
    // would wait for an end of input that cannot come.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    // Comes before execv, so a relative program path is looked up from folder.
    if (chdir(folder.c_str()) != 0) _exit(126);
    // putenv keeps the pointer and not a copy; the strings live until execv replaces the process.
    for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and buffered output inherited from the test process.
    _exit(127);
  }
  // The parent must drop the child's ends: while it held a write end of an output pipe, drain
  // would not see end of file there.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Writing to a program that has stopped reading would otherwise kill the test process; now write
  // fails and drain closes the pipe. The setting is process-wide and stays in force.
  signal(SIGPIPE, SIG_IGN);
  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  drain(out_pipe[0], err_pipe[0], in_pipe[1], input, result, deadline);
  bool timed_out = false;
  // A program can close its outputs and still run on, so the wait needs the deadline as well.
  result.status = wait_until(pid, deadline, &timed_out);
  if (timed_out) ADD_FAILURE() << program << " did not end within " << kRunLimit.count() << " s";
  return result;
}

std::string executable(std::string_view name) {
  return std::string(PIXTAL_BIN_DIR) + "/" + std::string(name);
}

std::optional<std::string> corpus_dir() {
  std::string dir = std::string(PIXTAL_SOURCE_DIR) + "/../shared/corpus";
  struct stat st;
  if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return std::nullopt;
}

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// "a\r\nb" gives "a" and "b", and "a\n\n" gives "a" and an empty line. One CR at most is dropped
// from a line.
std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::string without_line_ends(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != '\n' && c != '\r') result += c;
  return result;
}

namespace {

// "pixtal 2.0, 2026-12-30 13:16:57 UTC": a program, its version, the date, the time, a zone.
bool is_run_heading(std::string_view line) {
  // The space at the end of each name keeps a longer word with the same beginning from matching.
  for (std::string_view program : {"pixtal ", "pix-off "}) {
    if (line.substr(0, program.size()) != program) continue;
    std::string_view rest = line.substr(program.size());
    const std::size_t comma = rest.find(", ");
    // An empty version is refused here, since the digit check below would find nothing wrong with
    // it.
    if (comma == std::string_view::npos || comma == 0) return false;
    const std::string_view version = rest.substr(0, comma);
    if (version.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    const std::string_view when = rest.substr(comma + 2);
    const std::string_view shape = "dddd-dd-dd dd:dd:dd ";
    // At least one character of a zone must follow the 20 of the shape; its text is not checked.
    if (when.size() <= shape.size()) return false;
    for (std::size_t k = 0; k < shape.size(); ++k) {
      const bool digit = when[k] >= '0' && when[k] <= '9';
      // A 'd' takes one digit and other characters must match exactly. Ranges are not checked, so
      // 99:99:99 fits.
      if (shape[k] == 'd' ? !digit : when[k] != shape[k]) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

// The heading must end in LF, so a transcript of one unfinished line fails too. On failure the
// text comes back whole, and the test goes on with it.
std::string without_run_heading(std::string_view transcript) {
  const std::size_t end = transcript.find('\n');
  const std::string_view first = transcript.substr(0, end);
  if (end == std::string_view::npos || !is_run_heading(first)) {
    ADD_FAILURE() << "the transcript does not open with the run's heading: " << first;
    return std::string(transcript);
  }
  return std::string(transcript.substr(end + 1));
}

}  // namespace testing_support
