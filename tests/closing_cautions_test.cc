// The closing cautions on the drawn screen: on the sample board (damaged and duplicate pictures)
// both cautions stand whole in the window at the end, every line readable, under a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/terminal_session.h"

namespace {

using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::TerminalSession;

// Runs the program on a copy of the sample board inside a terminal session, waits for it to end
// and compares nine rows of the final screen with the two cautions. The session needs tmux, and
// without it the test is skipped.
TEST(ClosingCautions, EveryLineIsOnTheFinalScreen) {
  if (!TerminalSession::available()) GTEST_SKIP() << "no tmux";
  ScratchDir board;
  // The run writes into its board, so it gets a copy. Without the recursive option the subfolders
  // would be left out.
  std::filesystem::copy(std::string(PIXTAL_SOURCE_DIR) + "/examples/board", board.path(),
                        std::filesystem::copy_options::recursive);
  TerminalSession terminal;
  terminal.start(executable("pixtal"), {"PIXTAL.CFG"}, board.path(), {"TZ=UTC", "LANG=C.UTF-8"});
  // The rows are read only after the program has ended; a screen still being drawn could lack
  // lines.
  ASSERT_TRUE(terminal.wait_for_end(60000));
  EXPECT_EQ(terminal.exit_status(), 0);
  const std::vector<std::string> rows = terminal.rows();
  // Must stop the test on failure, because the iterators below reach row 22.
  ASSERT_EQ(rows.size(), 25u);
  // Indexes 13 to 21, the 14th to 22nd screen rows: three lines, an empty one and five more.
  const std::vector<std::string> window(rows.begin() + 13, rows.begin() + 22);
  EXPECT_EQ(window,
            (std::vector<std::string>{
                "Caution:  PIXTAL has detected GIF files that are not up to par.  This means",
                "          that you have Off-Line and/or corrupted GIF files.   Please check",
                "          the file PIXTAL.BAD to see a listing of the files.", "",
                "Caution:  Duplicate GIF files were found in the database.  Their names were",
                "          deleted from the database and placed in a file called PIXTAL.DUP.",
                "          Please check these files and erase all but one of them.  Duplicate",
                "          filenames lead to duplicate resolution descriptions in the PCB DIR",
                "          files, and PCBoard only retrieves the first one located anyways."}));
}

}  // namespace
