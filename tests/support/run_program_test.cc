// Starting programs without a shell, standard output captured in a file.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <string>

#include "files/dos_files.h"
#include "process/fault.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// Runs real host programs through run_program and checks the output file they leave, the status
// returned and the text of the faults thrown. Each test works in a ScratchDir of its own, so its
// output files go with that folder. fault_of turns a thrown Fault into its message, and a run
// without one into a text that cannot match the expected message.
template <typename Action>
std::string fault_of(Action action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

TEST(RunProgram, SendsStandardOutputToTheFileAndGivesTheExitStatus) {
  ScratchDir scratch;
  // The 27 bytes printed below are far fewer than these 5000, so a file that was not emptied would
  // still end in o's.
  scratch.write("work/pixtal.$$1",
                std::string(5000, 'o'));  // emptied, and found by its folded name
  std::string printf_program = find_program("printf");
  ASSERT_NE(printf_program, "");
  // Each argument arrives whole: no shell splits or expands it.
  int status = run_program(printf_program, {"%s|", "C:\\MY PICS\\*.gif", "$HOME", "a;b"},
                           dos::resolve(scratch.path() + "\\WORK\\PIXTAL.$$1"), "PIXTAL.$$1");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(scratch.read("work/pixtal.$$1"), "C:\\MY PICS\\*.gif|$HOME|a;b|");

  std::string false_program = find_program("false");
  ASSERT_NE(false_program, "");
  // A non-zero exit is a return value and not a Fault, and the file is created even though nothing
  // is printed.
  EXPECT_EQ(run_program(false_program, {}, dos::HostPath(scratch.at("OUT")), "OUT"), 1);
  EXPECT_EQ(scratch.read("OUT"), "");
}

TEST(RunProgram, AProgramThatCannotStartIsAFault) {
  ScratchDir scratch;
  std::string missing = scratch.at("no-such-program");
  EXPECT_EQ(fault_of([&] { run_program(missing, {"x"}, dos::HostPath(scratch.at("OUT")), "OUT"); }),
            "cannot start " + missing + ": No such file or directory");
  // NOFOLDER is not made, so the fault must name the output file and not the program.
  std::string output = scratch.at("NOFOLDER/OUT");
  EXPECT_EQ(fault_of([&] { run_program(find_program("true"), {}, dos::HostPath(output), output); }),
            "cannot create " + output + ": No such file or directory");
}

}  // namespace
