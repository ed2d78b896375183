// pix-off's run over four DIR files on the Linux console, vt100, xterm-256color and screen, at 80 x
// 25 and 80 x 24, answered by key presses: what a real terminal emulator shows of the bytes the
// real executable sent is the screen model of the same run; under the Linux console and vt100 no
// control sequence is sent that their terminfo entries do not hold.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/terminal_output.h"
#include "console/terminfo.h"
#include "remover/remover.h"
#include "tests/support/current_folder.h"
#include "tests/support/picture_board.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/sample_dir_file.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_emulator.h"

namespace {

using testing_support::BoardFiles;
using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::TerminalEmulator;
using testing_support::write_board;

// Four long DIR files, as pix-off reads them.
BoardFiles four_dir_files() {
  BoardFiles board{{}, {"DIR1", "DIR2", "DIR3", "DIR4"}, {}, {}};
  for (const std::string& name : board.dir_list)
    board.files.emplace_back(name, sample_dir_file::long_file());
  return board;
}

TEST(PixOffOnTerminalTypes, TheTerminalShowsTheScreenModel) {
  for (const std::string type : {"linux", "vt100", "xterm-256color", "screen"}) {
    for (int rows : {25, 24}) {
      std::string label = type + ", 80 x " + std::to_string(rows);
      std::string model_bytes;
      TerminalOptions options;
      options.rows = rows;
      auto console = Console::with_output(
          make_terminal_output(&model_bytes, Terminfo::load(type), options), rows);
      {
        ScratchDir board;
        write_board(board.path(), four_dir_files());
        testing_support::CurrentFolder in_board(board.path());
        int answers = 0;
        auto keys = [&answers] { return answers++ < 2 ? 'y' : -1; };
        EXPECT_EQ(remove_resolutions(*console, keys, "PIXTALO.CFG"), 0) << label;
        console->restore();
      }
      const Screen& screen = console->screen();
      int colours = Terminfo::load(type)->colours();
      TerminalEmulator rendered(rows, 80);
      rendered.feed(model_bytes);
      for (const std::string& difference : testing_support::differences(rendered, screen, colours))
        ADD_FAILURE() << label << ", in-process: " << difference;

      ScratchDir board;
      write_board(board.path(), four_dir_files());
      testing_support::TerminalRun run = testing_support::run_on_terminal(
          executable("pix-off"), {"PIXTALO.CFG"}, board.path(), {"TERM=" + type, "LC_ALL=C.UTF-8"},
          rows, 80, {{"documentation? (Y/N)", "y"}, {"SECOND configuration file? (Y/N)", "y"}});
      EXPECT_EQ(run.status, 0) << label;
      EXPECT_TRUE(board.read("DIR4") == sample_dir_file::long_file_cleaned()) << label;
      TerminalEmulator terminal(rows, 80);
      terminal.feed(run.bytes);
      for (const std::string& difference : testing_support::differences(terminal, screen, colours))
        ADD_FAILURE() << label << ": " << difference;
      EXPECT_EQ(terminal.row_text(rows - 2), "    Total Lines:" + std::string(53, ' ') + " 1,234")
          << label;
      EXPECT_EQ(terminal.cursor_row(), screen.cursor_row()) << label;
      if (type == "linux" || type == "vt100") {
        for (const std::string& sequence : testing_support::sequences_not_in_entry(run.bytes, type))
          ADD_FAILURE() << label << ": not in the entry: " << testing::PrintToString(sequence);
      }
    }
  }
}

}  // namespace
