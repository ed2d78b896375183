// pix-off in a real 80 x 25 pseudo-terminal, answered by key presses: the questions on screen,
// keys not echoed, the counters' last values drawn, the fault line in light red, and the
// terminal's mode given back at every end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "remover/sample_dir_file.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_session.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::TerminalSession;

// Each test runs the pix-off executable in a tmux terminal, over a scratch folder with a
// configuration file and one DIR file. SetUp leaves the program waiting at its first question; the
// test then sends keys or a signal, waits for the end, and checks the screen, the exit status, the
// terminal's mode and the files.
const char kBackupQuestion[] =
    "Have you backed up your DIR files as explained in the documentation? (Y/N)";
const char kNameQuestion[] = "Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)";

void expect_mode_given_back(const TerminalSession& terminal) {
  std::string mode = terminal.terminal_mode_after_end();
  EXPECT_THAT(mode, Not(HasSubstr("-icanon")));
  // The trailing space keeps longer names such as -echonl from matching.
  EXPECT_THAT(mode, Not(HasSubstr("-echo ")));
  // An empty mode text would pass both checks above; this one fails on it.
  EXPECT_THAT(mode, HasSubstr("icanon"));
}

class PixOffTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not on PATH";
    scratch.write("PIXTALO.CFG", "DIR1\r\n");
    scratch.write("DIR1", sample_dir_file::long_file());
    terminal.start(executable("pix-off"), {"pixtalo.cfg"}, scratch.path());
    ASSERT_TRUE(terminal.wait_for_text("(Y/N)"));
    // Rows count from 0 here, so the console's row 12 is index 11.
    EXPECT_EQ(terminal.rows()[11], kBackupQuestion);
  }

  ScratchDir scratch;
  TerminalSession terminal;
};

TEST_F(PixOffTerminal, KeyPressesAnswerYes) {
  // Q is no answer: ask_yes_no goes on reading until the y.
  terminal.send_keys("Q");
  terminal.send_keys("y");
  // Waiting for "(Y/N)" would succeed at once, as the first question holds it too.
  ASSERT_TRUE(terminal.wait_for_text("SECOND"));
  EXPECT_EQ(terminal.rows()[11], kNameQuestion);
  terminal.send_keys("Y");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  std::vector<std::string> rows = terminal.rows();
  EXPECT_EQ(rows[0], "Opening configuration file: PIXTALO.CFG");
  EXPECT_EQ(rows[2], "Renaming DIR1 to TEMPFILE.$$$");
  EXPECT_EQ(rows[3], "Processing DIR1:");
  // Four blanks, 14 characters of label and 51 blanks fill 69 columns, so the six-column count
  // takes 70 to 75.
  EXPECT_EQ(rows[4], "    Lines Written:" + std::string(51, ' ') + " 1,231");
  EXPECT_EQ(rows[5], "    Lines Removed:" + std::string(51, ' ') + "     3");
  EXPECT_EQ(rows[6], "    Total Lines:" + std::string(53, ' ') + " 1,234");
  for (const std::string& row : rows)
    EXPECT_THAT(row, Not(HasSubstr("Q"))) << "keys are not echoed";
  expect_mode_given_back(terminal);
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file_cleaned());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
}

TEST_F(PixOffTerminal, KeyPressNoTouchesNothing) {
  terminal.send_keys("n");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  EXPECT_EQ(terminal.rows()[11],
            "Please back up your PCBoard DIR files then re-run this program ...");
  expect_mode_given_back(terminal);
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file());
}

TEST_F(PixOffTerminal, CtrlCAtAQuestionTouchesNothing) {
  terminal.signal_program(SIGINT);
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 128 + SIGINT);
  expect_mode_given_back(terminal);
  // The signal comes at the first question, before the remover makes its work file or opens a DIR
  // file.
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
}

TEST_F(PixOffTerminal, FaultLineInLightRed) {
  // The program waits at its first question; the remover looks for this file only after both
  // answers.
  std::filesystem::remove(scratch.at("PIXTALO.CFG"));
  terminal.send_keys("yy");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 255);
  EXPECT_EQ(terminal.rows()[2], "pix-off: cannot open PIXTALO.CFG: No such file or directory");
  std::string coloured = terminal.text_with_colours();
  // With no line break before the text, rfind gives npos, and adding 1 wraps it to 0, the start.
  std::size_t row_start = coloured.rfind('\n', coloured.find("pix-off:")) + 1;
  EXPECT_EQ(coloured.substr(row_start, 5), "\x1b[91m") << "light red: " << coloured;
  expect_mode_given_back(terminal);
}

}  // namespace
