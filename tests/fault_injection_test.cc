// pixtal and pix-off over a file system that fails or stops dead at any one file operation: for
// every operation of a whole run over a small board, a stop (as a kill would) and a failure with
// ENOSPC, EIO or EACCES. After each, every DIR file is its old or its new content byte for byte
// (pix-off: a tempfile.$$$ left is a whole previous content and the next pix-off refuses), a
// failure is one fault line naming the file and the cause with exit status 255, and the next
// normal run leaves exactly the files of an uninterrupted run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "process/interrupt.h"
#include "remover/pix_off_program.h"
#include "reporter/pixtal_program.h"
#include "tests/support/faulty_run.h"
#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::crlf_lines;
using testing_support::FaultyRun;
using testing_support::gif_bytes;
using testing_support::Injection;
using testing_support::kStoppedStatus;
using testing_support::packed_for_colours;
using testing_support::read_file;
using testing_support::run_faulty;
using testing_support::ScratchDir;
using testing_support::without_line_ends;
using testing_support::write_file;

// Every file and folder under `folder`, hidden ones too: relative path to content and mode.
using Snapshot = std::map<std::string, std::string>;

// The names whose content or mode differ between two snapshots, for a failure message.
std::string differences(const Snapshot& a, const Snapshot& b) {
  std::string names;
  for (const auto& [name, content] : a)
    if (!b.count(name) || b.at(name) != content) names += " " + name;
  for (const auto& [name, content] : b)
    if (!a.count(name)) names += " " + name;
  return names;
}

Snapshot snapshot(const std::string& folder) {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    std::string mode = std::to_string(st.st_mode & 07777);
    if (S_ISDIR(st.st_mode)) {
      files[name] = "(folder " + mode + ")";
    } else {
      files[name] = "(" + mode + ") " + read_file(entry.path().string());
    }
  }
  return files;
}

// A DIR file entry: the name in 12 columns, the size right-aligned to column 21, date, text.
std::string entry(const std::string& name, std::size_t size, const std::string& text) {
  std::string line = name;
  line.resize(12, ' ');
  std::string size_field = std::to_string(size);
  line += std::string(9 - size_field.size(), ' ') + size_field + "  05-01-93  " + text;
  return line;
}

const std::string kTagIndent(31, ' ');

void set_old_time(const std::string& path) {
  const timespec times[2] = {{704764800, 0}, {704764800, 0}};  // 1992-05-01
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void write_picture(const std::string& folder, const std::string& name, std::uint16_t width,
                   std::uint16_t height, std::size_t size) {
  write_file(folder + "/" + name, gif_bytes(width, height, packed_for_colours(256), size));
  set_old_time(folder + "/" + name);
}

// The board: two picture folders (a name in both, a damaged GIF) and two DIR files (entries that
// take their tag at the end of the line and on a tag line of their own, a stale tag, a line too
// long to be held, text after a Ctrl-Z).
void write_pixtal_board(const std::string& folder) {
  write_file(folder + "/PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM",
                                                 "ANSI", "PICS1", "pics2"}));
  write_file(folder + "/PIXTALO.CFG", crlf_lines({"DIR1", "dir2"}));
  fs::create_directories(folder + "/PICS1");
  fs::create_directories(folder + "/pics2");
  write_picture(folder + "/PICS1", "SUNSET.GIF", 640, 480, 2000);
  write_picture(folder + "/PICS1", "LAKE.GIF", 800, 600, 1500);
  write_picture(folder + "/PICS1", "DUP.GIF", 320, 200, 1200);
  write_file(folder + "/PICS1/BROKEN.GIF", std::string(900, 'x'));
  set_old_time(folder + "/PICS1/BROKEN.GIF");
  write_picture(folder + "/pics2", "DUP.GIF", 1024, 768, 1300);
  write_picture(folder + "/pics2", "trees.gif", 640, 400, 1800);
  write_file(folder + "/DIR1",
             crlf_lines({"@X0E  Area one", entry("SUNSET.GIF", 2000, "Sunset"),
                         entry("LAKE.GIF", 1500, "A lake in the mountains, long enough to wrap"),
                         kTagIndent + "| and a second line", entry("DUP.GIF", 1200, "Which one?"),
                         entry("BROKEN.GIF", 900, "Broken"), "Header at the end"}));
  // A caller's line too long to be held, and text after a Ctrl-Z: both kept as they stand.
  write_file(folder + "/DIR2",
             crlf_lines({entry("TREES.GIF", 1800, "Trees"), kTagIndent + "| [320x200x16]",
                         std::string(70000, 'z'), entry("SUNSET.GIF", 2000, "Sunset again")}) +
                 "\x1a" + crlf_lines({"after the end"}));
}

// The pix-off board: two DIR files with resolution lines, one of them tagged at the line's end,
// one with a line too long to be held and text after a Ctrl-Z.
void write_pix_off_board(const std::string& folder) {
  write_file(folder + "/PIXTALO.CFG", crlf_lines({"DIR1", "dir2"}));
  write_file(folder + "/DIR1",
             crlf_lines({"@X0E  Area one", entry("SUNSET.GIF", 2000, "Sunset"),
                         kTagIndent + "| [640x480x256]", entry("LAKE.GIF", 1500, "A lake"),
                         kTagIndent + "| second line", kTagIndent + "| [800x600x256]",
                         "Header at the end"}));
  write_file(folder + "/DIR2",
             crlf_lines({entry("TREES.GIF", 1800, "Trees"), kTagIndent + "| [640x400x256]",
                         std::string(70000, 'z')}) +
                 "\x1a" + crlf_lines({kTagIndent + "| [640x400x256]"}));
}

int pixtal() {
  return pixtal_program("PIXTAL.CFG");
}
int pix_off() {
  return pix_off_program("PIXTALO.CFG");
}
// As main() runs them: with the handlers of Ctrl-C, SIGTERM and SIGHUP.
int pixtal_with_handlers() {
  install_interrupt_handlers();
  return pixtal();
}
int pix_off_with_handlers() {
  install_interrupt_handlers();
  return pix_off();
}

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

bool is_lookup(const std::string& operation) {
  for (const char* lookup : {"status ", "status_in ", "open_folder ", "read_folder "})
    if (operation.starts_with(lookup)) return true;
  return false;
}

// The errno of the failure at operation n: the three causes in turn.
int error_at(std::int64_t n) {
  static const int kErrors[] = {ENOSPC, EIO, EACCES};
  return kErrors[n % 3];
}

struct Board {
  void (*write)(const std::string& folder);
  int (*program)();
  const char* name;
  const char* input;
  std::vector<std::string> dir_files;
};

class EveryOperation : public ::testing::Test {
 protected:
  // The uninterrupted run: its files, the DIR files before and after, the operation count.
  void reference(const Board& board) {
    ScratchDir dir;
    board.write(dir.path());
    for (const std::string& name : board.dir_files) old_[name] = dir.read(name);
    FaultyRun run = run_faulty(board.program, dir.path(), board.input, {});
    ASSERT_EQ(run.status, 0) << run.output;
    operations_ = run.operations;
    files_ = snapshot(dir.path());
    for (const std::string& name : board.dir_files) {
      new_[name] = dir.read(name);
      ASSERT_NE(new_[name], old_[name]) << name << " is not changed by the run";
    }
    std::printf("%s: %lld file operations in a run\n", board.name,
                static_cast<long long>(operations_));
  }

  // Each DIR file is its old or its new content.
  void expect_old_or_new(const Board& board, const ScratchDir& dir) {
    for (const std::string& name : board.dir_files) {
      std::string now = dir.exists(name) ? dir.read(name) : "(missing)";
      EXPECT_TRUE(now == old_[name] || now == new_[name]) << name << " is neither old nor new";
    }
  }

  // A normal run after the interrupted one gives what an uninterrupted run gives.
  void expect_next_run_completes(const Board& board, const ScratchDir& dir) {
    FaultyRun next = run_faulty(board.program, dir.path(), board.input, {});
    EXPECT_EQ(next.status, 0) << next.output;
    Snapshot now = snapshot(dir.path());
    EXPECT_TRUE(now == files_) << "the next run does not give an uninterrupted run's files:"
                               << differences(now, files_);
  }

  // A failed run: one fault line with the cause, exit status 255 (or, where the program goes on
  // without the operation, a run like an uninterrupted one).
  void expect_one_fault(const Board& board, const FaultyRun& run, int error,
                        const ScratchDir& dir) {
    const std::string prefix = std::string(board.name) + ": ";
    if (run.status != 255 && error == EACCES && is_lookup(run.faulted)) {
      // A folder that may not be read hides its names, to a lookup, as DOS shows them: the run
      // goes on as without the name (an error message and exit status 1, or a run without it).
      EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
      ++absorbed_["lookup denied, exit status " + std::to_string(run.status)];
      return;
    }
    if (run.status != 255) {
      // Only an operation the run can do without may fail unnoticed: the run is then complete.
      EXPECT_EQ(run.status, 0) << run.output;
      Snapshot now = snapshot(dir.path());
      EXPECT_TRUE(now == files_) << "a failure went unnoticed and changed the run:"
                                 << differences(now, files_);
      ++absorbed_[run.faulted.substr(0, run.faulted.find(' ')) + ", exit status " +
                  std::to_string(run.status)];
      return;
    }
    EXPECT_EQ(count_of("\n" + run.output, "\n" + prefix), 1) << run.output;
    std::string all = without_line_ends(run.output);
    std::size_t at = all.find(prefix);
    ASSERT_NE(at, std::string::npos) << run.output;
    std::string message = all.substr(at + prefix.size());
    EXPECT_NE(message.find(std::strerror(error)), std::string::npos)
        << run.faulted << ": " << message;
    messages_[message.substr(0, message.find(':'))]++;
  }

  void report() {
    for (const auto& [message, count] : messages_)
      std::printf("  %3d x %s\n", count, message.c_str());
    for (const auto& [operation, count] : absorbed_)
      std::printf("  %3d x a failed %s that the run goes on without\n", count, operation.c_str());
  }

  std::map<std::string, std::string> old_, new_;
  std::int64_t operations_ = 0;
  Snapshot files_;
  std::map<std::string, int> messages_;
  std::map<std::string, int> absorbed_;
};

const Board kPixtalBoard{write_pixtal_board, pixtal, "pixtal", "", {"DIR1", "DIR2"}};
const Board kPixOffBoard{write_pix_off_board, pix_off, "pix-off", "yy", {"DIR1", "DIR2"}};

TEST_F(EveryOperation, PixtalStoppedAtAnyOperationLeavesOldOrNewAndTheNextRunCompletes) {
  reference(kPixtalBoard);
  for (std::int64_t n = 1; n <= operations_; ++n) {
    SCOPED_TRACE("stopped at operation " + std::to_string(n));
    ScratchDir dir;
    write_pixtal_board(dir.path());
    FaultyRun run = run_faulty(pixtal, dir.path(), "", {Injection::Kind::stop, n, 0});
    ASSERT_EQ(run.status, kStoppedStatus) << run.output;
    expect_old_or_new(kPixtalBoard, dir);
    expect_next_run_completes(kPixtalBoard, dir);
    if (HasFailure()) break;
  }
}

TEST_F(EveryOperation, PixtalFailingAnyOperationIsOneFaultLineAndLosesNothing) {
  reference(kPixtalBoard);
  for (std::int64_t n = 1; n <= operations_; ++n) {
    SCOPED_TRACE("failed operation " + std::to_string(n));
    ScratchDir dir;
    write_pixtal_board(dir.path());
    FaultyRun run = run_faulty(pixtal, dir.path(), "", {Injection::Kind::fail, n, error_at(n)});
    SCOPED_TRACE(run.faulted);
    expect_one_fault(kPixtalBoard, run, error_at(n), dir);
    expect_old_or_new(kPixtalBoard, dir);
    expect_next_run_completes(kPixtalBoard, dir);
    if (HasFailure()) break;
  }
  report();
}

// pix-off stopped or failed: every DIR file is its old or its new content; a tempfile.$$$ left
// is a DIR file's whole previous content, the next pix-off refuses and touches nothing, and once
// the sysop has put it back a normal run completes the board.
class PixOffEveryOperation : public EveryOperation {
 protected:
  void expect_recoverable(const ScratchDir& dir) {
    if (!dir.exists("tempfile.$$$")) {
      expect_old_or_new(kPixOffBoard, dir);
      expect_next_run_completes(kPixOffBoard, dir);
      return;
    }
    ++in_work_file_;
    const std::string saved = dir.read("tempfile.$$$");
    std::string moved;
    for (const std::string& name : kPixOffBoard.dir_files)
      if (saved == old_[name]) moved = name;
    ASSERT_NE(moved, "") << "tempfile.$$$ is no DIR file's previous content";
    expect_old_or_new(kPixOffBoard, dir);
    Snapshot before = snapshot(dir.path());
    FaultyRun refused = run_faulty(pix_off, dir.path(), "yy", {});
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("ERROR: tempfile.$$$ already exists."), std::string::npos);
    EXPECT_EQ(snapshot(dir.path()), before) << "the refused run touched a file";
    fs::rename(dir.at("tempfile.$$$"), dir.at(moved));
    expect_next_run_completes(kPixOffBoard, dir);
  }
  int in_work_file_ = 0;
};

TEST_F(PixOffEveryOperation, StoppedAtAnyOperationIsRecoverable) {
  reference(kPixOffBoard);
  for (std::int64_t n = 1; n <= operations_; ++n) {
    SCOPED_TRACE("stopped at operation " + std::to_string(n));
    ScratchDir dir;
    write_pix_off_board(dir.path());
    FaultyRun run = run_faulty(pix_off, dir.path(), "yy", {Injection::Kind::stop, n, 0});
    ASSERT_EQ(run.status, kStoppedStatus) << run.output;
    expect_recoverable(dir);
    if (HasFailure()) break;
  }
  EXPECT_GT(in_work_file_, 0);
}

TEST_F(PixOffEveryOperation, FailingAnyOperationIsOneFaultLineAndRecoverable) {
  reference(kPixOffBoard);
  for (std::int64_t n = 1; n <= operations_; ++n) {
    SCOPED_TRACE("failed operation " + std::to_string(n));
    ScratchDir dir;
    write_pix_off_board(dir.path());
    FaultyRun run = run_faulty(pix_off, dir.path(), "yy", {Injection::Kind::fail, n, error_at(n)});
    SCOPED_TRACE(run.faulted);
    expect_one_fault(kPixOffBoard, run, error_at(n), dir);
    if (dir.exists("tempfile.$$$")) {
      // The fault line's own command, run by a shell, puts the previous content back.
      const std::string line = without_line_ends(run.output);
      const std::size_t from = line.find("; the previous content of");
      ASSERT_NE(from, std::string::npos) << run.output;
      const std::size_t command = line.find("(mv ", from);
      const std::size_t end = line.find(" puts it back)", command);
      ASSERT_NE(end, std::string::npos) << run.output;
      const std::string saved = dir.read("tempfile.$$$");
      testing_support::RunResult put_back = testing_support::run(
          "/bin/sh", {"-c", line.substr(command + 1, end - command - 1)}, dir.path());
      EXPECT_EQ(put_back.status, 0) << put_back.errors;
      EXPECT_FALSE(dir.exists("tempfile.$$$"));
      bool restored = false;
      for (const std::string& name : kPixOffBoard.dir_files)
        restored = restored || (saved == old_[name] && dir.read(name) == saved);
      EXPECT_TRUE(restored) << "the command did not put the previous content back";
    }
    expect_recoverable(dir);
    if (HasFailure()) break;
  }
  report();
}

// The signal at operation n: the three that end a run, in turn.
int signal_at(std::int64_t n) {
  static const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  return kSignals[n % 3];
}

const char* signal_shown(int signal_number) {
  return signal_number == SIGINT    ? "Ctrl-C (SIGINT)"
         : signal_number == SIGTERM ? "SIGTERM"
                                    : "SIGHUP";
}

// Every file of the board whose name the runs use for their work, hidden temporaries included.
std::vector<std::string> work_files_left(const std::string& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("PIXTAL.$$") || name == "tempfile.$$$" || name.ends_with(".pixtal-new"))
      left.push_back(name);
  }
  return left;
}

// Ctrl-C, SIGTERM or SIGHUP at any operation of a run: the run ends by the signal (its exit
// status), no work file is left, the log's last line says how it ended, every DIR file is its
// old or its new content, and the next run completes the board.
class InterruptedRun : public EveryOperation {
 protected:
  void interrupt_everywhere(const Board& board, int (*program)()) {
    reference(board);
    for (std::int64_t n = 1; n <= operations_; ++n) {
      const int signal_number = signal_at(n);
      SCOPED_TRACE(std::string(signal_shown(signal_number)) + " at operation " + std::to_string(n));
      ScratchDir dir;
      board.write(dir.path());
      FaultyRun run =
          run_faulty(program, dir.path(), board.input, {Injection::Kind::signal, n, signal_number});
      EXPECT_EQ(run.status, 128 + signal_number) << run.output;
      const std::string line = std::string(board.name) + ": stopped by " +
                               signal_shown(signal_number) +
                               "; every DIR file is whole (its old or its new content)\n";
      EXPECT_TRUE(run.output.ends_with("\n" + line)) << run.output;
      EXPECT_EQ(count_of("\n" + run.output, "\n" + std::string(board.name) + ": "), 1)
          << run.output;
      EXPECT_EQ(work_files_left(dir.path()), std::vector<std::string>());
      expect_old_or_new(board, dir);
      expect_next_run_completes(board, dir);
      if (HasFailure()) break;
    }
  }
};

TEST_F(InterruptedRun, PixtalAtAnyOperationLeavesNoWorkFileAndOneLine) {
  interrupt_everywhere(kPixtalBoard, pixtal_with_handlers);
}

TEST_F(InterruptedRun, PixOffAtAnyOperationLeavesNoWorkFileAndOneLine) {
  interrupt_everywhere(kPixOffBoard, pix_off_with_handlers);
}

}  // namespace
