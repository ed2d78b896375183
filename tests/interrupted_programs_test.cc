// SIGTERM and Ctrl-C (SIGINT) sent to the real executables at a known point of a run on the
// sample board: the run ends by the signal, leaves no work file, its log ends with the one line
// saying how it ended, and every DIR file is its old or its new content.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/sample_board.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::copy_sample_board;
using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::text_lines;

struct Signal {
  int number;
  const char* shown;   // as the end line names it
  const char* option;  // for kill(1)
};

const Signal kSignals[] = {{SIGTERM, "SIGTERM", "-TERM"}, {SIGINT, "Ctrl-C (SIGINT)", "-INT"}};

// Every DIR file of a board by its path in the board.
std::map<std::string, std::string> dir_files(const ScratchDir& board) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(board.at("pcb/dir")))
    files[entry.path().filename().string()] = testing_support::read_file(entry.path().string());
  return files;
}

// The work files of pixtal and pix-off and the temporaries of a rewrite found in the board.
std::vector<std::string> work_files_left(const ScratchDir& board) {
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(board.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("PIXTAL.$$") || name.find(".pixtal-new") != std::string::npos ||
        name == "tempfile.$$$")
      left.push_back(fs::relative(entry.path(), board.path()).string());
  }
  return left;
}

// Starts the program in the board with one argument, standard input from `input` (a descriptor,
// or /dev/null when -1), standard output to the log and standard error to /dev/null; with
// `tell_pid`, RUN_PID in its environment is its process id.
pid_t start(const std::string& program, const std::string& argument, const ScratchDir& board,
            const std::string& log, int input = -1, bool tell_pid = false) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (tell_pid && setenv("RUN_PID", std::to_string(getpid()).c_str(), 1) != 0) _exit(126);
    const int in = input >= 0 ? input : open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    if (chdir(board.path().c_str()) != 0 || in < 0 || out < 0 || null < 0 ||
        dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0)
      _exit(126);
    execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// What the interrupted run left: its status, the log's end line, no work file, DIR files whole.
void expect_interrupted(const std::string& program, const Signal& signal, int status,
                        const std::string& log, const ScratchDir& board,
                        const std::map<std::string, std::string>& old_files,
                        const std::map<std::string, std::string>& new_files) {
  EXPECT_EQ(status, 128 + signal.number) << log;
  const std::vector<std::string> lines = text_lines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), program + ": stopped by " + signal.shown +
                              "; every DIR file is whole (its old or its new content)")
      << log;
  int program_lines = 0;
  for (const std::string& line : lines) program_lines += line.starts_with(program + ": ");
  EXPECT_EQ(program_lines, 1) << log;
  EXPECT_EQ(work_files_left(board), std::vector<std::string>());
  const std::map<std::string, std::string> now = dir_files(board);
  EXPECT_EQ(now.size(), old_files.size());
  for (const auto& [name, bytes] : now) {
    const auto old_file = old_files.find(name);
    const auto new_file = new_files.find(name);
    EXPECT_TRUE((old_file != old_files.end() && bytes == old_file->second) ||
                (new_file != new_files.end() && bytes == new_file->second))
        << name << " is neither old nor new";
  }
}

// The DIR files before a run and after an uninterrupted one.
void sample_dir_files(std::map<std::string, std::string>& old_files,
                      std::map<std::string, std::string>& new_files) {
  ScratchDir board;
  copy_sample_board(board);
  old_files = dir_files(board);
  ASSERT_EQ(testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board.path()).status, 0);
  new_files = dir_files(board);
}

// A stand-in for pixlst: the real one for every folder but the last, Pics\Art (PICS\ART in the
// template pixtal gives). For that one the real listing, then more lines after it than a pipe
// holds, so that once they are written pixtal is reading the last listing's end (the other
// folders done); then the board's files are noted and pixtal, which cannot go past waiting for
// this lister, is signalled. The signal goes to the run's pixtal only (RUN_PID, set by the test),
// and only while it is this lister's parent.
std::string stand_in_lister(const Signal& signal) {
  return "#!/bin/sh\n"
         "case \"$1\" in\n"
         "  'PICS\\ART\\*.gif') ;;\n"
         "  *) exec '" +
         executable("pixlst") +
         "' \"$@\" ;;\n"
         "esac\n"
         "'" +
         executable("pixlst") +
         "' \"$@\" || exit 1\n"
         "yes 'a line after the count line' | head -c 1048576\n"
         "ls -a > \"$(dirname \"$0\")/seen\"\n"
         "[ -n \"$RUN_PID\" ] && [ \"$PPID\" = \"$RUN_PID\" ] && kill " +
         signal.option +
         " \"$RUN_PID\"\n"
         "exit 0\n";
}

// pixtal beside the stand-in lister (pixtal looks for pixlst beside itself first).
TEST(InterruptedPrograms, PixtalSignalledWhileItReadsTheLastListing) {
  std::map<std::string, std::string> old_files, new_files;
  sample_dir_files(old_files, new_files);
  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.shown);
    ScratchDir board, programs, logs;
    copy_sample_board(board);
    fs::copy_file(executable("pixtal"), programs.at("pixtal"));
    programs.write("pixlst", stand_in_lister(signal));
    fs::permissions(programs.at("pixlst"), fs::perms::owner_all, fs::perm_options::add);

    const pid_t pid = start(programs.at("pixtal"), "PIXTAL.CFG", board, logs.at("log"), -1, true);
    ASSERT_GT(pid, 0) << "fork failed";
    const int status = testing_support::wait_for_run(pid);
    ASSERT_TRUE(programs.exists("seen")) << "the last folder was not listed:\n" << logs.read("log");
    // The run had its picture table when the signal came.
    EXPECT_NE(programs.read("seen").find("PIXTAL.$$2"), std::string::npos) << programs.read("seen");
    expect_interrupted("pixtal", signal, status, logs.read("log"), board, old_files, new_files);
  }
}

// Waits (bounded) until the log holds the text; false when it never does.
bool wait_for_text(const ScratchDir& logs, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + testing_support::kRunLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (logs.exists("log") && logs.read("log").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// pix-off signalled while it waits for the answer to its second question (the first answered):
// a point it stays at until it reads a key, before any file is touched.
TEST(InterruptedPrograms, PixOffSignalledAtItsSecondQuestion) {
  std::map<std::string, std::string> old_files, new_files;
  {
    ScratchDir board;
    copy_sample_board(board);
    old_files = dir_files(board);
  }
  ::signal(SIGPIPE, SIG_IGN);  // a pix-off that ended early fails the test, not the test binary
  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.shown);
    ScratchDir board, logs;
    copy_sample_board(board);
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    const pid_t pid = start(executable("pix-off"), "PIXTALO.CFG", board, logs.at("log"), keys[0]);
    close(keys[0]);
    ASSERT_GT(pid, 0) << "fork failed";
    const bool first = wait_for_text(logs, "Have you backed up your DIR files");
    const bool answered = first && write(keys[1], "y", 1) == 1;
    const bool second = answered && wait_for_text(logs, "the name of the SECOND configuration");
    if (second) kill(pid, signal.number);
    const int status = second ? testing_support::wait_for_run(pid)
                              : testing_support::wait_until(pid, std::chrono::steady_clock::now());
    close(keys[1]);
    ASSERT_TRUE(second) << "pix-off did not ask its second question:\n" << logs.read("log");
    expect_interrupted("pix-off", signal, status, logs.read("log"), board, old_files, old_files);
  }
}

}  // namespace
