// The real pixtal killed at many moments of a run over a board with a large DIR file: the DIR
// file is always either the old one or the fully annotated one, and a new run completes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/gif_files.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::BoardFiles;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::ScratchDir;
using testing_support::write_board;

// 50 pictures PIC1 to PIC50 and a DIR file of 24,000 lines (its annotation stays below 32,767)
// listing PIC1 to PIC60.
BoardFiles board_with(const std::string& dir_file) {
  BoardFiles board{
      testing_support::configuration_lines("0", {"PICS"}, "Pictures"), {"DIR1"}, {}, {}};
  for (int n = 1; n <= 50; ++n) {
    board.files.emplace_back(
        "PICS/PIC" + std::to_string(n) + ".GIF",
        gif_bytes(static_cast<std::uint16_t>(600 + n), 480, packed_for_colours(256)));
  }
  board.files.emplace_back("DIR1", dir_file);
  return board;
}

std::string large_dir_file() {
  std::vector<std::string> lines = {"@X0FPictures of the board", ""};
  for (int n = 1; lines.size() < 24000; ++n) {
    std::string entry = "PIC" + std::to_string(n % 60 + 1) + ".GIF";
    entry.resize(12, ' ');
    lines.push_back(entry + "  123456  05-26-90  Picture number " + std::to_string(n));
    if (n % 2 == 0) lines.push_back(std::string(31, ' ') + "| second line   ");
    if (n % 3 == 0)
      lines.push_back(std::string(31, ' ') + "| a third line, longer than the second");
    if (n % 50 == 0) lines.push_back("Header " + std::to_string(n));
  }
  lines.resize(24000);
  return crlf_lines(lines);
}

// Starts pixtal in the folder, standard output and error to /dev/null; -1 when fork() fails.
pid_t start_pixtal(const std::string& folder) {
  const std::string program = executable("pixtal");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execl(program.c_str(), program.c_str(), "PIXTAL.CFG", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

bool has_leftover_temporary(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".DIR1.")) return true;
  }
  return false;
}

TEST(AnnotationKill, TheDirFileIsOldOrNewAtEveryMoment) {
  const std::string original = large_dir_file();

  // Runs to their end give the annotated file and the length of a run (the longest of three).
  std::string annotated;
  std::chrono::nanoseconds run_time{};
  for (int run = 0; run < 3; ++run) {
    ScratchDir dir;
    write_board(dir.path(), board_with(original));
    auto start = std::chrono::steady_clock::now();
    const pid_t pid = start_pixtal(dir.path());
    ASSERT_GT(pid, 0) << "fork failed";
    ASSERT_EQ(testing_support::wait_for_run(pid, "pixtal"), 0);
    run_time =
        std::max<std::chrono::nanoseconds>(run_time, std::chrono::steady_clock::now() - start);
    annotated = dir.read("DIR1");
    ASSERT_NE(annotated, original);
    ASSERT_NE(annotated.find("[601x480x256]"), std::string::npos);
    ASSERT_FALSE(dir.exists("PIXTAL.$$3"));
  }

  // Every moment of a run is covered by the stopped runs of fault_injection_test.cc: these real
  // kills are a smoke test, and nothing is required of where they land.
  constexpr int kKills = 20;
  int old_seen = 0, new_seen = 0, during_rewrite = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    ScratchDir dir;
    write_board(dir.path(), board_with(original));
    pid_t pid = start_pixtal(dir.path());
    ASSERT_GT(pid, 0) << "fork failed";
    // The moments spread over a little more than a run, so the last kills come after its end.
    std::this_thread::sleep_for(run_time * (k + 1) * 5 / (kKills * 4));
    kill(pid, SIGKILL);
    testing_support::wait_for_run(pid, "pixtal");

    const std::string now = dir.read("DIR1");
    ASSERT_TRUE(now == original || now == annotated) << "the DIR file is neither old nor new";
    (now == original ? old_seen : new_seen) += 1;
    if (has_leftover_temporary(dir.path())) ++during_rewrite;

    // A later run completes the work.
    if (k % 5 == 4) {
      const pid_t next = start_pixtal(dir.path());
      ASSERT_GT(next, 0) << "fork failed";
      ASSERT_EQ(testing_support::wait_for_run(next, "pixtal"), 0);
      EXPECT_EQ(dir.read("DIR1"), annotated);
    }
  }
  RecordProperty("kills_with_old", old_seen);
  RecordProperty("kills_with_new", new_seen);
  RecordProperty("kills_during_rewrite", during_rewrite);
}

}  // namespace
