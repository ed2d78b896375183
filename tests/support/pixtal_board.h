// Test fixture for pixtal runs in-process: a scratch board folder that is the current directory,
// a model-only console, and the configuration files written line by line.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "reporter/run_sequence.h"
#include "reporter/run_state.h"
#include "tests/support/current_folder.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

class PixtalBoard : public ::testing::Test {
 protected:
  void TearDown() override { state.reset(); }

  // The usual first configuration file with one line replaced (1-based), or extra lines added.
  static std::vector<std::string> standard_config() {
    return {"PIXTALO.CFG", "  My Picture Board  ", "1", "32", "  Updated nightly  ", "IBM", "ANSI",
            "PICS"};
  }
  void write_board(std::vector<std::string> config, std::vector<std::string> dir_list = {"DIR1"}) {
    testing_support::write_board(dir.path(), {config, dir_list, {"PICS"}, {{"DIR1", ""}}});
  }

  int run(const std::string& tail) {
    state = std::make_unique<RunState>(console);
    state->lister_program = testing_support::executable("pixlst");
    return run_pixtal(*state, tail);
  }

  // The screen row that holds exactly this text, or 0.
  int row_of(const std::string& text) const {
    for (int r = 1; r <= Screen::kRows; ++r)
      if (console.screen().row_text(r) == text) return r;
    return 0;
  }

  testing_support::ScratchDir dir;
  testing_support::CurrentFolder in_board{dir.path()};
  Console console;
  std::unique_ptr<RunState> state;
};
