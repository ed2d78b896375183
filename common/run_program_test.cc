// Finding and starting programs without a shell, standard output captured in a file.
#include "common/run_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/dos_files.h"
#include "common/fault.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// Gives the message of the Fault the action throws, or a fixed text when it throws none, so one
// comparison catches both a wrong message and a missing fault.
template <typename Action>
std::string fault_of(Action action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

// Sets PATH for one test and puts the old one back.
class SearchPath {
 public:
  explicit SearchPath(const std::string& path) {
    // Copied into a string before setenv, which may invalidate the pointer getenv gave.
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~SearchPath() {
    if (old_) setenv("PATH", old_->c_str(), 1);
  }

 private:
  std::optional<std::string> old_;
};

std::string running_folder() {
  char buffer[4096] = {};
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no terminator, so its count sets the length. If it fails the path is empty,
  // rfind gives npos, npos + 1 wraps to 0 and the result is empty too.
  std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.rfind('/') + 1);
}

TEST(FindProgram, LooksBesideTheRunningProgramThenOnThePath) {
  ScratchDir scratch;
  scratch.write("bin/tool", "#!/bin/sh\n");
  ASSERT_EQ(chmod(scratch.at("bin/tool").c_str(), 0755), 0);
  scratch.write("bin/plain", "not executable");
  // Nothing is put in the first folder, so finding the tool shows that the search goes on to the
  // second entry.
  SearchPath path(scratch.at("empty") + ":" + scratch.at("bin"));
  EXPECT_EQ(find_program("tool"), scratch.at("bin/tool"));
  EXPECT_EQ(find_program("plain"), "");
  EXPECT_EQ(find_program("no-such-program"), "");
  EXPECT_EQ(find_program(""), "");
  // This test's own executable stands beside it, whatever PATH says.
  std::string self = running_folder() + "run_program_test";
  EXPECT_EQ(find_program("run_program_test"), self);
}

TEST(RunProgram, SendsStandardOutputToTheFileAndGivesTheExitStatus) {
  ScratchDir scratch;
  scratch.write("work/pixtal.$$1",
                std::string(5000, 'o'));  // emptied, and found by its folded name
  std::string printf_program = find_program("printf");
  ASSERT_NE(printf_program, "");
  // Each argument arrives whole: no shell splits or expands it.
  int status = run_program(printf_program, {"%s|", "C:\\MY PICS\\*.gif", "$HOME", "a;b"},
                           dos::resolve(scratch.path() + "\\WORK\\PIXTAL.$$1"), "PIXTAL.$$1");
  EXPECT_EQ(status, 0);
  // printf repeats its format for each argument, so three bars mean three arguments arrived. Exact
  // equality also shows that none of the 5000 old bytes follows the 27 new ones.
  EXPECT_EQ(scratch.read("work/pixtal.$$1"), "C:\\MY PICS\\*.gif|$HOME|a;b|");

  std::string false_program = find_program("false");
  ASSERT_NE(false_program, "");
  // A status other than 0 comes back as a result, not as a Fault.
  EXPECT_EQ(run_program(false_program, {}, dos::HostPath(scratch.at("OUT")), "OUT"), 1);
  EXPECT_EQ(scratch.read("OUT"), "");
}

TEST(RunProgram, AProgramThatCannotStartIsAFault) {
  ScratchDir scratch;
  std::string missing = scratch.at("no-such-program");
  // The output file can be made here, so the fault comes from the start and names the program.
  EXPECT_EQ(fault_of([&] { run_program(missing, {"x"}, dos::HostPath(scratch.at("OUT")), "OUT"); }),
            "cannot start " + missing + ": No such file or directory");
  std::string output = scratch.at("NOFOLDER/OUT");
  // The program exists but the output's folder does not: the file is opened first, so the message
  // names the file.
  EXPECT_EQ(fault_of([&] { run_program(find_program("true"), {}, dos::HostPath(output), output); }),
            "cannot create " + output + ": No such file or directory");
}

}  // namespace
