// pixtal's run of the sample board on the Linux console, vt100, xterm-256color and screen, at 80 x
// 25 and 80 x 24: what a real terminal emulator shows of the bytes the real executable sent is the
// screen model of the same run, every cell's character and colours; under the Linux console and
// vt100 no control sequence is sent that their terminfo entries do not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/terminal_output.h"
#include "console/terminfo.h"
#include "reporter/run_sequence.h"
#include "tests/support/current_folder.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scratch.h"
#include "tests/support/terminal_emulator.h"

namespace {

namespace fs = std::filesystem;
using testing_support::executable;
using testing_support::ScratchDir;
using testing_support::TerminalEmulator;

void copy_sample_board(const ScratchDir& board) {
  fs::copy(std::string(PIXTAL_SOURCE_DIR) + "/examples/board", board.path(),
           fs::copy_options::recursive);
}

// The screen model after the sample board's run, and what the renderer sent for it.
struct ModelRun {
  std::unique_ptr<Console> console;
  std::string bytes;
};

void run_model(const std::string& type, int rows, ModelRun& run) {
  ScratchDir board;
  copy_sample_board(board);
  TerminalOptions options;
  options.rows = rows;
  run.console =
      Console::with_output(make_terminal_output(&run.bytes, Terminfo::load(type), options), rows);
  RunState state(*run.console);
  state.lister_program = executable("pixlst");
  testing_support::CurrentFolder in_board(board.path());
  EXPECT_EQ(run_pixtal(state, "PIXTAL.CFG"), 0);
  run.console->restore();
}

TEST(PixtalOnTerminalTypes, TheTerminalShowsTheScreenModel) {
  for (const std::string type : {"linux", "vt100", "xterm-256color", "screen"}) {
    for (int rows : {25, 24}) {
      std::string label = type + ", 80 x " + std::to_string(rows);
      ModelRun model;
      run_model(type, rows, model);
      const Screen& screen = model.console->screen();
      ASSERT_EQ(screen.rows(), rows);
      EXPECT_EQ(screen.cursor_row(), 24) << label;
      int colours = Terminfo::load(type)->colours();

      TerminalEmulator rendered(rows, 80);
      rendered.feed(model.bytes);
      for (const std::string& difference : testing_support::differences(rendered, screen, colours))
        ADD_FAILURE() << label << ", in-process: " << difference;

      ScratchDir board;
      copy_sample_board(board);
      testing_support::TerminalRun run =
          testing_support::run_on_terminal(executable("pixtal"), {"PIXTAL.CFG"}, board.path(),
                                           {"TERM=" + type, "LC_ALL=C.UTF-8"}, rows, 80);
      EXPECT_EQ(run.status, 0) << label;
      TerminalEmulator terminal(rows, 80);
      terminal.feed(run.bytes);
      for (const std::string& difference : testing_support::differences(terminal, screen, colours))
        ADD_FAILURE() << label << ": " << difference;
      EXPECT_EQ(terminal.row_text(2).find("Picture Size Reporter for PCBoard 14.X"), 21u) << label;
      EXPECT_EQ(terminal.cursor_row(), 24) << label << ": the shell goes on below the rule line";
      EXPECT_EQ(terminal.cursor_column(), 1) << label;
      EXPECT_GT(terminal.bells(), 0) << label;
      if (type == "linux" || type == "vt100") {
        for (const std::string& sequence : testing_support::sequences_not_in_entry(run.bytes, type))
          ADD_FAILURE() << label << ": not in the entry: " << testing::PrintToString(sequence);
      }
    }
  }
}

}  // namespace
