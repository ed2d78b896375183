// A configuration file named with its folder: pixtal and pix-off started in another folder give
// the board byte for byte what a run inside it gives, with the same transcript, and leave the
// folder they were started in alone; a folder that does not exist is one line and exit status 1,
// but for pixtal's names of the form it accepts (C:\PIX.CFG), which keep their own message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/sample_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::copy_sample_board;
using testing_support::executable;
using testing_support::folder_snapshot;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_run_heading;

const std::vector<std::string> kEnvironment = {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C"};

RunResult run_in(const std::string& folder, const std::string& program,
                 const std::vector<std::string>& arguments) {
  return testing_support::run(executable(program), arguments, folder, "yy", kEnvironment);
}

// Every file's bytes, by path (file times aside: the two runs do not share a clock).
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& [path, state] : folder_snapshot(folder))
    if (!state.folder) files[path] = state.bytes;
  return files;
}

TEST(CommandFolder, ARunFromElsewhereGivesTheBoardWhatARunInsideGives) {
  struct Case {
    const char* what;
    bool from_parent;      // started in the board's parent folder, else in an empty folder
    std::string argument;  // "@" stands for the absolute path of the board
  };
  for (const std::string program : {"pixtal", "pix-off"}) {
    const std::string config = program == "pixtal" ? "PIXTAL.CFG" : "PIXTALO.CFG";
    const std::string lower = program == "pixtal" ? "pixtal.cfg" : "pixtalo.cfg";
    ScratchDir inside;
    copy_sample_board(inside);
    RunResult expected = run_in(inside.path(), program, {config});
    ASSERT_EQ(expected.status, 0) << program << ": " << expected.errors;

    const Case cases[] = {
        {"absolute", false, "@/" + config},
        {"absolute, the name in lower case", false, "@/" + lower},
        {"relative", true, "board/" + config},
        {"DOS separator, folder in upper case", true, "BOARD\\" + config},
        {"blanks around", false, "  @/" + config + " "},
    };
    for (const Case& c : cases) {
      const std::string what = program + ", " + c.what;
      ScratchDir top;
      const std::string board = top.at("board");
      copy_sample_board(board);
      top.make_dir("elsewhere");
      std::string argument = c.argument;
      if (argument.find('@') != std::string::npos) argument.replace(argument.find('@'), 1, board);

      RunResult r = run_in(c.from_parent ? top.path() : top.at("elsewhere"), program, {argument});
      EXPECT_EQ(r.status, 0) << what << ": " << r.errors;
      EXPECT_EQ(r.errors, "") << what;
      EXPECT_EQ(without_run_heading(r.output), without_run_heading(expected.output)) << what;
      EXPECT_TRUE(contents(board) == contents(inside.path())) << what;
      // Nothing was made where it was started.
      EXPECT_TRUE(std::filesystem::is_empty(top.at("elsewhere"))) << what;
      EXPECT_EQ(folder_snapshot(top.path()).size(), folder_snapshot(board).size() + 2) << what;
    }
  }
}

TEST(CommandFolder, AFolderThatCannotBeEnteredIsOneLineAndExitStatus1) {
  ScratchDir top;
  top.write("PIXTAL.CFG", "not a folder");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {top.at("missing/PIXTAL.CFG"), "folder " + top.at("missing") + " does not exist"},
      {"missing\\PIXTALO.CFG", "folder missing does not exist"},
      {top.at("PIXTAL.CFG/PIXTAL.CFG"), top.at("PIXTAL.CFG") + " is not a folder"},
  };
  for (const std::string program : {"pixtal", "pix-off"}) {
    for (const auto& [argument, message] : cases) {
      const auto before = folder_snapshot(top.path());
      RunResult r = run_in(top.path(), program, {argument});
      EXPECT_EQ(r.status, 1) << program << " " << argument;
      EXPECT_EQ(r.output, "") << program << " " << argument;
      EXPECT_EQ(r.errors, program + ": " + message + "\n");
      EXPECT_TRUE(folder_snapshot(top.path()) == before) << program << " " << argument;
    }
  }
}

// A name that passes pixtal's form checks (a drive or folder prefix is let through) and whose
// folder cannot be entered is looked up where pixtal was started, as a name without a folder is:
// the screen and its "does not exist" message, exit status 1, nothing touched.
TEST(CommandFolder, ANameOfTheAcceptedFormWhoseFolderCannotBeEnteredIsLookedUpWhereStarted) {
  ScratchDir top;
  top.write("PIXTAL.CFG", "a file, not a folder");
  const RunResult missing = run_in(top.path(), "pixtal", {"NOPE.CFG"});
  ASSERT_EQ(missing.status, 1);
  ASSERT_NE(missing.output.find("ERROR: Configuration file NOPE.CFG does not exist"),
            std::string::npos);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\PIX.CFG", "C:\\PIX.CFG"},
      {"c:/pix.cfg", "C:/PIX.CFG"},
      {" NOSUCH\\A.CFG ", "NOSUCH\\A.CFG"},
      {"PIXTAL.CFG/X", "PIXTAL.CFG/X"},
      {"/NOWAY/A", "/NOWAY/A"},
  };
  for (const auto& [argument, shown] : cases) {
    const auto before = folder_snapshot(top.path());
    std::string expected = without_run_heading(missing.output);
    expected.replace(expected.find("NOPE.CFG"), 8, shown);
    RunResult r = run_in(top.path(), "pixtal", {argument});
    EXPECT_EQ(r.status, 1) << argument;
    EXPECT_EQ(r.errors, "") << argument;
    EXPECT_EQ(without_run_heading(r.output), expected) << argument;
    EXPECT_TRUE(folder_snapshot(top.path()) == before) << argument;
  }
}

TEST(CommandFolder, TheFileNameIsThenCheckedByItsOwnRulesInThatFolder) {
  ScratchDir top;
  copy_sample_board(top.at("board"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/NONE.CFG", "ERROR: Configuration file NONE.CFG does not exist in current directory."},
      {"/LONGNAME9", "ERROR: Configuration filename LONGNAME9 is too long!"},
      {"/.CFG", "Error: .CFG is an invalid filename!  Please correct and retry."},
      {"/", "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult"},
  };
  for (const auto& [name, message] : cases) {
    RunResult r = run_in(top.path(), "pixtal", {top.at("board") + name});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(r.output.find("\n" + message + "\n"), std::string::npos) << name << "\n" << r.output;
  }
  // The board folder is where a run reads its names: the same name from the parent is not found.
  RunResult r = run_in(top.path(), "pixtal", {"PIXTAL.CFG"});
  EXPECT_NE(r.output.find("ERROR: Configuration file PIXTAL.CFG does not exist in current"),
            std::string::npos);
}

}  // namespace
