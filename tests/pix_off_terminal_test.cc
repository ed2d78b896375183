// pix-off in a real 80 x 25 pseudo-terminal, answered by key presses: the questions on screen,
// keys not echoed, the counters' last values drawn, the fault line in light red, and the
// terminal's mode given back at every end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/sample_dir_file.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_session.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::TerminalSession;

const char kBackupQuestion[] =
    "Have you backed up your DIR files as explained in the documentation? (Y/N)";
const char kNameQuestion[] = "Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)";

void expect_mode_given_back(const TerminalSession& terminal) {
  std::string mode = terminal.terminal_mode_after_end();
  EXPECT_THAT(mode, Not(HasSubstr("-icanon")));
  EXPECT_THAT(mode, Not(HasSubstr("-echo ")));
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
    EXPECT_EQ(terminal.rows()[11], kBackupQuestion);
  }

  ScratchDir scratch;
  TerminalSession terminal;
};

TEST_F(PixOffTerminal, KeyPressesAnswerYes) {
  terminal.send_keys("Q");
  terminal.send_keys("y");
  ASSERT_TRUE(terminal.wait_for_text("SECOND"));
  EXPECT_EQ(terminal.rows()[11], kNameQuestion);
  terminal.send_keys("Y");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  std::vector<std::string> rows = terminal.rows();
  EXPECT_EQ(rows[0], "Opening configuration file: PIXTALO.CFG");
  EXPECT_EQ(rows[2], "Renaming DIR1 to TEMPFILE.$$$");
  EXPECT_EQ(rows[3], "Processing DIR1:");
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
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
}

TEST_F(PixOffTerminal, FaultLineInLightRed) {
  std::filesystem::remove(scratch.at("DIR1"));
  scratch.make_dir("DIR1");  // a folder where the DIR file should be
  terminal.send_keys("yy");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 255);
  EXPECT_EQ(terminal.rows()[2], "pix-off: cannot rewrite DIR1: not an ordinary file");
  std::string coloured = terminal.text_with_colours();
  std::size_t row_start = coloured.rfind('\n', coloured.find("pix-off:")) + 1;
  EXPECT_EQ(coloured.substr(row_start, 5), "\x1b[91m") << "light red: " << coloured;
  expect_mode_given_back(terminal);
}

// Standard output to a log, the keys from the terminal (pix-off PIXTALO.CFG > log): the questions
// are shown on the terminal too, and the log holds the run's transcript.
TEST(PixOffTerminalLog, TheQuestionsAreShownOnTheTerminalWhenTheScreenGoesToALog) {
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not on PATH";
  ScratchDir scratch;
  scratch.write("PIXTALO.CFG", "DIR1\r\n");
  scratch.write("DIR1", sample_dir_file::long_file());
  TerminalSession terminal;
  terminal.start("/bin/sh",
                 {"-c", "exec '" + executable("pix-off") + "' PIXTALO.CFG > pix-off.log"},
                 scratch.path());
  ASSERT_TRUE(terminal.wait_for_text(kBackupQuestion));
  terminal.send_keys("y");
  ASSERT_TRUE(terminal.wait_for_text(kNameQuestion));
  terminal.send_keys("y");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  const std::vector<std::string> rows = terminal.rows();
  EXPECT_EQ(rows[0], kBackupQuestion);
  EXPECT_EQ(rows[1], kNameQuestion);
  EXPECT_EQ(rows[2], "") << "only the questions reach the terminal";
  expect_mode_given_back(terminal);
  const std::string log = scratch.read("pix-off.log");
  EXPECT_THAT(log, HasSubstr(std::string(kBackupQuestion) + "\n"));
  EXPECT_THAT(log, HasSubstr("Renaming DIR1 to TEMPFILE.$$$\n"));
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file_cleaned());
}

// Alt+Y and Alt+N (Escape, then the letter) answer; an arrow, a function key and Alt with another
// letter are each one key, ignored whole.
TEST_F(PixOffTerminal, AltKeysAnswerOtherEscapeSequencesAreIgnoredWhole) {
  terminal.send_keys("\x1b[A");   // up arrow
  terminal.send_keys("\x1bOP");   // F1
  terminal.send_keys("\x1b[[A");  // F1 on the Linux console
  terminal.send_keys("\x1bq");    // Alt+Q
  terminal.send_keys("\x1by");    // Alt+Y
  ASSERT_TRUE(terminal.wait_for_text("SECOND"));
  terminal.send_keys("\x1b[15~");  // F5, whose digits are no answer
  terminal.send_keys("\x1bN");     // Alt+N
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  EXPECT_EQ(terminal.rows()[12], "configuration file.");
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file());
}

// A window made too small goes on as a transcript; large enough again, the screen is drawn anew.
TEST_F(PixOffTerminal, ResizedTooSmallGoesOnAsATranscriptThenDrawsAgain) {
  terminal.resize(70, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  terminal.send_keys("y");
  ASSERT_TRUE(terminal.wait_for_text("Is PIXTALO.CFG the name of"));
  // A transcript clears nothing: the first question is still there above the second.
  bool first_question = false;
  for (const std::string& row : terminal.rows())
    first_question = first_question || row.rfind("Have you backed up", 0) == 0;
  EXPECT_TRUE(first_question);
  terminal.resize(80, 25);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  terminal.send_keys("n");
  ASSERT_TRUE(terminal.wait_for_end());
  EXPECT_EQ(terminal.exit_status(), 0);
  std::vector<std::string> rows = terminal.rows();
  EXPECT_EQ(rows[9], "This program uses the 'second' configuration file of PIXTAL.  The second");
  EXPECT_EQ(rows[12], "configuration file.");
  for (int row = 0; row < 9; ++row) EXPECT_EQ(rows[row], "") << "drawn anew, row " << row + 1;
}

// Ctrl-Z gives the shell its terminal back; fg gives pix-off its keys (one at a time, unechoed)
// and its screen, drawn anew over what the shell printed meanwhile.
TEST(PixOffSuspend, CtrlZThenFgGiveBackTheKeysAndTheScreen) {
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not on PATH";
  ScratchDir scratch;
  scratch.write("PIXTALO.CFG", "DIR1\r\n");
  scratch.write("DIR1", sample_dir_file::long_file());
  TerminalSession terminal;
  if (!terminal.start_shell(scratch.path())) GTEST_SKIP() << "bash is not on PATH";
  terminal.send_keys("stty sane; " + executable("pix-off") + " pixtalo.cfg\r");
  ASSERT_TRUE(terminal.wait_for_text(kBackupQuestion));
  terminal.send_keys("\x1a");  // Ctrl-Z
  ASSERT_TRUE(terminal.wait_for_text("Stopped"));
  terminal.send_keys("stty -a > mode; printf 'shell %s\\n' output\r");
  ASSERT_TRUE(terminal.wait_for_text("shell output"));
  std::string mode;
  for (int tries = 0; tries < 100 && mode.find("icanon") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (scratch.exists("mode")) mode = scratch.read("mode");
  }
  EXPECT_THAT(mode, HasSubstr(" icanon"));
  EXPECT_THAT(mode, HasSubstr(" echo "));
  terminal.send_keys("fg\r");
  bool redrawn = false;
  for (int tries = 0; tries < 250 && !redrawn; ++tries) {
    std::vector<std::string> rows = terminal.rows();
    redrawn = rows[11] == kBackupQuestion;
    for (const std::string& row : rows) redrawn = redrawn && row.find("shell") == std::string::npos;
    if (!redrawn) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(redrawn) << "the screen drawn again after fg";
  terminal.send_keys("y");  // no Enter: one key at a time again
  ASSERT_TRUE(terminal.wait_for_text("SECOND"));
  EXPECT_EQ(terminal.rows()[11], kNameQuestion);
  terminal.send_keys("n");
  ASSERT_TRUE(terminal.wait_for_text("configuration file."));
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file());
}

}  // namespace
