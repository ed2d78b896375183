// pixtal and pix-off run as a sysop runs them, in a real terminal (tmux): the drawn screen or the
// plain transcript by the window's size and type, the rules in an ASCII locale, keys read without
// echo, and the terminal's mode given back at every end.
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

// Follows one run at the default 80 x 25 and checks the finished screen: text by row, then
// colours, cursor and terminal mode. The indexes into rows() count from 0, while the cursor counts
// from 1.
TEST(TerminalSessionTest, ReporterScreenOnARealTerminal) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  // Declared after the folder and so destroyed before it: the tmux server is ended while the
  // program's folder still exists.
  TerminalSession session;
  session.start(executable("pixtal"), {}, folder.path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(session.wait_for_end());
  std::vector<std::string> rows = session.rows();
  EXPECT_NE(rows[1].find("Picture Size Reporter for PCBoard 14.X"), std::string::npos) << rows[1];
  std::string rule;
  // 79 signs of three UTF-8 bytes each, 237 bytes in all, leaving the last of the 80 columns free.
  for (int i = 0; i < 79; ++i) rule += "═";
  EXPECT_EQ(rows[12], rule);
  EXPECT_EQ(rows[22], rule);
  bool message = false;
  // The message may stand on any of the rows between the two rules, indexes 13 to 21.
  for (int row = 13; row < 22; ++row) {
    message = message || rows[row].find("You MUST pass PIXTAL") != std::string::npos;
  }
  EXPECT_TRUE(message);
  std::string coloured = session.text_with_colours();
  EXPECT_NE(coloured.find("\x1b[93m"), std::string::npos);  // yellow banner
  EXPECT_NE(coloured.find("\x1b[91m"), std::string::npos);  // light red message
  EXPECT_LT(coloured.find("\x1b[93m"), coloured.find("Picture Size Reporter"));
  // Row 24 is index 23, the row just below the second rule at index 22.
  EXPECT_EQ(session.cursor_row(), 24);
  EXPECT_EQ(session.cursor_column(), 1);
  std::string mode = session.terminal_mode_after_end();
  // The leading blank matters: stty writes a mode that is off as "-icanon", which " icanon" does
  // not match.
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

// 80 x 24 and more, on a type whose entry has what the screen needs, gets the drawn screen (colours
// and the window, the banner's blank on background 0); a smaller window, TERM unset or dumb, or a
// type without a scrolling region gets the plain transcript.
TEST(TerminalSessionTest, DrawnScreenOrPlainTranscriptBySizeAndType) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int columns, rows;
    std::vector<std::string> environment;
    bool drawn;
  };
  // All cases run in a UTF-8 locale, as an ASCII one would draw the rules with equals signs and
  // fail the checks for "═".
  const std::vector<std::string> utf8 = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  // Puts the locale first and the TERM entry last; the label and the vt100 exception below read
  // the type from environment.back().
  auto with = [&utf8](std::vector<std::string> more) {
    more.insert(more.begin(), utf8.begin(), utf8.end());
    return more;
  };
  // 80 x 24 is the smallest window that is drawn; 100 x 23 and 79 x 30 each miss it by one in a
  // single direction. The case without TERM is written out because env takes its options only
  // before the first NAME=value, and with() would put the locale in front of -u.
  const Case cases[] = {
      {80, 24, with({"TERM=xterm-256color"}), true},
      {80, 24, with({"TERM=linux"}), true},
      {100, 40, with({"TERM=vt100"}), true},
      {100, 23, with({"TERM=xterm"}), false},
      {79, 30, with({"TERM=xterm"}), false},
      {80, 25, with({"TERM=dumb"}), false},
      {80, 25, {"-u", "TERM", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, false},
      {80, 25, with({"TERM=vt52"}), false},
      {80, 25, with({"TERM=no-such-type"}), false},
  };
  for (const Case& c : cases) {
    std::string label = std::to_string(c.columns) + " x " + std::to_string(c.rows) + " " +
                        c.environment.front() + c.environment.back();
    ScratchDir folder;
    TerminalSession session;
    session.start(executable("pixtal"), {}, folder.path(), c.environment, c.columns, c.rows);
    ASSERT_TRUE(session.wait_for_end()) << label;
    std::vector<std::string> rows = session.rows();
    std::string coloured = session.text_with_colours();
    if (c.drawn) {
      EXPECT_NE(rows[1].find("Picture Size Reporter for PCBoard 14.X"), std::string::npos) << label;
      // Three bytes are one "═". The rules keep their rows in taller windows too: in 100 x 40 they
      // are still at indexes 12 and 22.
      EXPECT_EQ(rows[12].substr(0, 3), "═") << label;
      EXPECT_EQ(rows[22].substr(0, 3), "═") << label;
      EXPECT_EQ(session.cursor_row(), 24) << label;
      // vt100 has no colours. For the other types only the tail of the escape is looked for, since
      // yellow may come as 33 or as 93 and both end in "3m".
      if (c.environment.back() != "TERM=vt100") {
        EXPECT_NE(coloured.find("3m"), std::string::npos) << label << ": " << coloured;
      }
    } else {
      // The transcript's own opening line, then the screen's lines.
      EXPECT_EQ(rows[0].substr(0, 12), "pixtal 2.0, ") << label;
      EXPECT_EQ(rows[1], "") << label;
      // The opening line and the empty one push the banner from index 1 to index 2. These fixed
      // indexes hold only while the transcript fits the window, since rows() starts at the first
      // visible line.
      EXPECT_NE(rows[2].find("Picture Size Reporter for PCBoard 14.X"), std::string::npos) << label;
      EXPECT_EQ(coloured.find("\x1b["), std::string::npos) << label << ": no colours";
    }
  }
}

TEST(TerminalSessionTest, AsciiLocaleShowsRulesAsEqualsSigns) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  TerminalSession session;
  session.start(executable("pixtal"), {}, folder.path(), {"LANG=C", "LC_ALL=C"});
  ASSERT_TRUE(session.wait_for_end());
  // The same rule as in the UTF-8 locale, at the same place and 79 columns wide, but of one byte a
  // sign.
  EXPECT_EQ(session.rows()[12], std::string(79, '='));
}

TEST(TerminalSessionTest, KeysAreReadUnechoedAndTheModeIsGivenBack) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  folder.write("PIXTALO.CFG", "");
  TerminalSession session;
  session.start(executable("pix-off"), {"PIXTALO.CFG"}, folder.path());
  // Keys are sent only once the question shows; typed before the program has set its mode, they
  // could be echoed by the terminal itself.
  ASSERT_TRUE(session.wait_for_text("Have you backed up"));
  // The x is no answer and must leave no trace; the y after it brings on the second question.
  session.send_keys("xy");
  ASSERT_TRUE(session.wait_for_text("SECOND configuration file"));
  session.send_keys("n");
  ASSERT_TRUE(session.wait_for_end());
  EXPECT_EQ(session.exit_status(), 0);
  std::vector<std::string> rows = session.rows();
  EXPECT_EQ(rows[9], "This program uses the 'second' configuration file of PIXTAL.  The second");
  EXPECT_EQ(rows[12], "configuration file.");
  // The texts of this screen have no small x (PIXTAL is in capitals), so one found here could only
  // be the echo of the key.
  for (const auto& row : rows) EXPECT_EQ(row.find('x'), std::string::npos) << row;
  std::string mode = session.terminal_mode_after_end();
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

TEST(TerminalSessionTest, InterruptGivesTheTerminalBack) {
  using namespace testing_support;
  if (!TerminalSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir folder;
  folder.write("PIXTALO.CFG", "");
  TerminalSession session;
  session.start(executable("pix-off"), {"PIXTALO.CFG"}, folder.path());
  ASSERT_TRUE(session.wait_for_text("Have you backed up"));
  // Sent as the byte 3, as send_keys() knows no key names.
  session.send_keys("\x03");  // Ctrl-C
  ASSERT_TRUE(session.wait_for_end());
  // 128 + 2, the shell's status for a program ended by SIGINT. The session's shell traps the same
  // Ctrl-C and lives on to record it.
  EXPECT_EQ(session.exit_status(), 130);
  std::string mode = session.terminal_mode_after_end();
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo"), std::string::npos) << mode;
}

}  // namespace
