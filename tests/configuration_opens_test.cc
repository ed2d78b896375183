// Each configuration file is opened once per run of pixtal, of pixtal --check and of pix-off: the
// list of DIR files is read once, and every phase works from what was read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "files/file_system.h"
#include "files/real_file_system.h"
#include "process/standard_output.h"
#include "remover/remover.h"
#include "reporter/check_run.h"
#include "reporter/run_sequence.h"
#include "reporter/run_state.h"
#include "tests/support/current_folder.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::dir_entry;
using testing_support::executable;
using testing_support::ScratchDir;

// Counts the opens of each file by its last name.
class OpenCounter : public dos::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  // Counts before passing the call on, so an open that fails is counted too, whatever its mode.
  // Keying by the last part lets a bare name and a path to the same file add up.
  int open(const dos::HostPath& path, dos::OpenMode mode) override {
    ++opens[std::string(path.final_part())];
    return FaultyFileSystem::open(path, mode);
  }
  // Overridden as well, so that a file opened relative to a folder is not missed.
  int open_in(int folder, const std::string& name, dos::OpenMode mode) override {
    ++opens[name];
    return FaultyFileSystem::open_in(folder, name, mode);
  }
  std::map<std::string, int> opens;
};

class TextSink : public TextOutput {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Runs the programs' code inside the test process, where the counter can stand in for the file
// system. Member order matters: here is built from board, and counter from real.
class ConfigurationOpens : public ::testing::Test {
 protected:
  void SetUp() override {
    write_picture(board, {"PICS/SUNSET.GIF", 640, 480, 256, 2000, 1993, 5, 1});
    // The second DIR file already carries a [1x1x2] tag, which differs from the picture's 640x480.
    testing_support::write_board(
        board.path(), {testing_support::configuration_lines("1", {"PICS"}),
                       {"DIR1", "PCB/DIR2"},
                       {"WORK"},
                       {{"DIR1", dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset") + "\r\n"},
                        {"PCB/DIR2", dir_entry("SUNSET.GIF", 2000, "05-01-93", "Again") + "\r\n" +
                                         std::string(31, ' ') + "| [1x1x2]\r\n"}}});
    // Installed last, so that writing the board cannot add to the counts.
    before_ = dos::use_file_system(&counter);
  }
  // Puts the former file system back before the counter is destroyed with the fixture.
  void TearDown() override { dos::use_file_system(before_); }

  ScratchDir board;
  testing_support::CurrentFolder here{board.path()};
  dos::RealFileSystem real;
  OpenCounter counter{real};
  dos::FileSystem* before_ = nullptr;
};

TEST_F(ConfigurationOpens, PixtalOpensEachOnce) {
  Console console;
  RunState state(console);
  state.lister_program = executable("pixlst");
  // Asserted, so the counts below come from a run that went through to its end.
  ASSERT_EQ(run_pixtal(state, "PIXTAL.CFG"), 0);
  EXPECT_EQ(counter.opens["PIXTAL.CFG"], 1);
  EXPECT_EQ(counter.opens["PIXTALO.CFG"], 1);
}

TEST_F(ConfigurationOpens, PixtalCheckOpensEachOnce) {
  TextSink out;
  // On this board the check returns 1, not 0; the text is shown if that changes.
  EXPECT_EQ(check_pixtal("PIXTAL.CFG", executable("pixlst"), board.at("WORK"), out), 1) << out.text;
  EXPECT_EQ(counter.opens["PIXTAL.CFG"], 1);
  EXPECT_EQ(counter.opens["PIXTALO.CFG"], 1);
}

TEST_F(ConfigurationOpens, PixOffOpensItsListOnce) {
  Console console;
  const std::string keys = "yy";
  std::size_t next = 0;
  // Holds next by reference, so each call moves on one key; after both answers it keeps returning
  // kEnd.
  const KeySource source = [&]() {
    return next < keys.size() ? static_cast<unsigned char>(keys[next++]) : Keyboard::kEnd;
  };
  ASSERT_EQ(remove_resolutions(console, source, "PIXTALO.CFG"), 0);
  EXPECT_EQ(counter.opens["PIXTALO.CFG"], 1);
}

}  // namespace
