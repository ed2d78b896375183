// The remover run in-process on the screen model, in a scratch folder as the current directory:
// its screens, the questions, the rebuilt files, the refusal and the faults.
#include "remover/remover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "process/fault.h"
#include "tests/support/current_folder.h"
#include "tests/support/sample_dir_file.h"
#include "tests/support/scratch.h"

namespace {

using testing::HasSubstr;
using testing_support::crlf_lines;
using testing_support::ScratchDir;

// Gives the bytes of `keys` one by one, then the end of input; remembers the screen rows 12 seen
// at each wait for a key.
struct ScriptedKeys {
  // Keeps a reference to the console but its own copy of the keys, so the console must outlive
  // this object.
  ScriptedKeys(const Console& shown, std::string key_bytes)
      : console(shown), keys(std::move(key_bytes)) {}
  // The source holds a pointer to this object, not a copy, so the object must stay alive and in
  // place while the source is in use. In return a test can read what was recorded once the run is
  // over.
  KeySource source() {
    return [this]() -> int {
      // Recorded before the check for the end, so a wait that meets the end of input leaves a row
      // too, even with an empty script.
      rows_12_seen.push_back(console.screen().row_text(12));
      // `next` stays where it is, so each later call gives the end again.
      if (next >= keys.size()) return Keyboard::kEnd;
      // The cast keeps bytes from 0x80 up at 128 to 255, as KeySource asks; where char is signed
      // they would come out negative.
      return static_cast<unsigned char>(keys[next++]);
    };
  }
  const Console& console;
  std::string keys;
  std::size_t next = 0;
  // One entry for each wait, not for each question: a key that is ignored leads to another wait
  // and adds the same row again.
  std::vector<std::string> rows_12_seen;
};

// Reads the cells as they stand, blanks included, while row_text gives a row without the blanks at
// its end. Rows and columns count from 1.
std::string text_at(const Screen& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c)
    text += static_cast<char>(screen.cell(row, c).byte);
  return text;
}

// Spelled out apart from kUsageLines, so a change to the program's text has to be made here as
// well.
const char* const kFirstUsage[] = {
    "This program uses the 'second' configuration file of PIXTAL.  The second",
    "configuration file is the one that contains only the path/filenames of the",
    "PCBoard DIR files.  Please pass PIX-OFF the path/filename of the second",
    "PIXTAL configuration file. (i.e.  PIX-OFF PIXTALO.CFG)",
};
// The text after an N to the name question. Its third line runs one word longer than in
// kFirstUsage and the example is left out, so the two blocks cannot stand in for each other.
const char* const kSecondUsage[] = {
    "This program uses the 'second' configuration file of PIXTAL.  The second",
    "configuration file is the one that contains only the path/filenames of the",
    "PCBoard DIR files.  Please pass PIX-OFF the path/filename of the second PIXTAL",
    "configuration file.",
};
const char kBackupQuestion[] =
    "Have you backed up your DIR files as explained in the documentation? (Y/N)";

// The blank rows 9 and 14 pin both ends of the block: a fifth line, or a block moved by one row,
// fails. The array reference accepts exactly four lines; another number does not compile.
void expect_usage_at_row_10(const Screen& screen, const char* const (&lines)[4]) {
  EXPECT_EQ(screen.row_text(9), "");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.row_text(10 + i), lines[i]);
  EXPECT_EQ(screen.row_text(14), "");
}

// The counter block at rows `row` to `row` + 2: labels at column 5, counts ending in column 75.
void expect_counters(const Screen& screen, int row, const std::string& written,
                     const std::string& removed, const std::string& total) {
  const std::string labels[] = {"Lines Written:", "Lines Removed:", "Total Lines:"};
  const std::string counts[] = {written, removed, total};
  for (int i = 0; i < 3; ++i) {
    std::string expected = "    " + labels[i];
    // Fills columns 1 to 69, so that a count of six characters takes columns 70 to 75. Callers
    // pass each count with its leading blanks, such as "    16" or " 1,231".
    expected.resize(69, ' ');
    expected += counts[i];
    EXPECT_EQ(screen.row_text(row + i), expected) << "row " << row + i;
    EXPECT_EQ(text_at(screen, row + i, 1, 4), "    ");
    EXPECT_EQ(text_at(screen, row + i, 70, 6), counts[i]);
  }
}

class Remover : public testing::Test {
 protected:
  // Members are built in the order they are declared, so scratch has to stand before in_folder,
  // which needs its path here. They are destroyed in reverse: keys goes before the console it
  // refers to, and in_folder before scratch.
  Remover() : in_folder(scratch.path()) {}

  // Each run gets a new script with no rows recorded, but the console is the same for the whole
  // test, so its bells add up over several runs. The script is kept in the fixture because the key
  // source points into it and the tests read it afterwards.
  int run(std::string_view tail, std::string keys_text) {
    keys = std::make_unique<ScriptedKeys>(console, std::move(keys_text));
    return remove_resolutions(console, keys->source(), tail);
  }
  const Screen& screen() const { return console.screen(); }

  ScratchDir scratch;
  testing_support::CurrentFolder in_folder;
  Console console;
  std::unique_ptr<ScriptedKeys> keys;
};

TEST_F(Remover, UsageWithoutAName) {
  for (std::string_view tail : {"", "    "}) {
    // The keys would answer yes to both questions, so the usage text and status 1 come from the
    // tail alone; a tail of blanks counts as no name.
    EXPECT_EQ(run(tail, "yy"), 1) << "\"" << tail << "\"";
    expect_usage_at_row_10(screen(), kFirstUsage);
    EXPECT_TRUE(keys->rows_12_seen.empty()) << "no question is asked";
  }
  // The total of both runs, as the console is shared.
  EXPECT_EQ(console.bells(), 4);
}

TEST_F(Remover, NoToTheBackupQuestionTouchesNothing) {
  scratch.write("PIXTALO.CFG", "DIR1\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  // The third script sends keys that are neither Y nor N, among them the bytes of an escape
  // sequence, before its n; the empty one relies on the end of input counting as N.
  for (std::string_view answers : {"n", "N", "q1\x1b[Bn", ""}) {
    // Earlier passes of the loop have already rung the bell, so only the difference belongs to
    // this run.
    int bells_before = console.bells();
    EXPECT_EQ(run("pixtalo.cfg", std::string(answers)), 0) << answers;
    // Guards front(), which must not be called on an empty vector.
    ASSERT_FALSE(keys->rows_12_seen.empty());
    EXPECT_EQ(keys->rows_12_seen.front(), kBackupQuestion);
    EXPECT_EQ(screen().row_text(12),
              "Please back up your PCBoard DIR files then re-run this program ...");
    EXPECT_EQ(screen().row_text(11), "");
    EXPECT_EQ(console.bells() - bells_before, 3) << "one for the question, two for the answer";
    EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
    EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  }
}

TEST_F(Remover, NoToTheNameQuestionTouchesNothing) {
  scratch.write("PIXTALO.CFG", "DIR1\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  // A yes to the first question, then a no to the second: given directly, after two ignored keys
  // (x and a blank), or by the end of input.
  for (std::string_view answers : {"yn", "Yx N", "y"}) {
    EXPECT_EQ(run("  pixtalo.cfg ", std::string(answers)), 0) << answers;
    std::vector<std::string> asked;
    for (const std::string& row : keys->rows_12_seen) {
      // Folds repeated waits at one question into one entry. "Yx N" waits four times, once at the
      // first question and three times at the second, and still gives two entries.
      if (asked.empty() || asked.back() != row) asked.push_back(row);
    }
    EXPECT_THAT(asked, testing::ElementsAre(
                           kBackupQuestion,
                           "Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)"));
    // The name question shows the name without the blanks around it and in upper case, though the
    // tail was "  pixtalo.cfg ".
    expect_usage_at_row_10(screen(), kSecondUsage);
    EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
    EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  }
}

TEST_F(Remover, RebuildsEveryDirFileAndShowsTheCounters) {
  // The list's spellings differ from those on disk in letter case and in the path separator, so
  // this also covers how names are resolved.
  scratch.write("PIXTALO.CFG", "dir1\r\nSUB\\DIR2\r\n");
  scratch.write("DIR1", sample_dir_file::long_file());
  scratch.write("sub/dir2", sample_dir_file::original());
  ASSERT_EQ(run("pixtalo.cfg", "yY"), 0);

  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::long_file_cleaned());
  EXPECT_EQ(scratch.read("sub/dir2"), sample_dir_file::cleaned()) << "host spelling kept";
  // The rebuilt file must replace the one found, not appear beside it under the list's spelling.
  EXPECT_FALSE(scratch.exists("sub/DIR2"));
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));

  EXPECT_EQ(screen().row_text(1), "Opening configuration file: PIXTALO.CFG");
  EXPECT_EQ(screen().row_text(2), "");
  EXPECT_EQ(screen().row_text(3), "Renaming DIR1 to TEMPFILE.$$$");
  EXPECT_EQ(screen().row_text(4), "Processing DIR1:");
  // Written and removed add up to the total: 1,231 + 3 = 1,234, and 16 + 3 = 19 for the second
  // file. A file takes six rows, so the first starts at row 3 and the second at row 9.
  expect_counters(screen(), 5, " 1,231", "     3", " 1,234");
  EXPECT_EQ(screen().row_text(8), "");
  EXPECT_EQ(screen().row_text(9), "Renaming SUB\\DIR2 to TEMPFILE.$$$");
  EXPECT_EQ(screen().row_text(10), "Processing SUB\\DIR2:");
  expect_counters(screen(), 11, "    16", "     3", "    19");
  EXPECT_EQ(screen().row_text(14), "");
  EXPECT_EQ(screen().cursor_row(), 15) << "two line ends after the block";
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(Remover, CounterBlockFollowsAScrolledScreen) {
  std::string config;
  for (int n = 1; n <= 6; ++n) {
    config += "DIR" + std::to_string(n) + "\r\n";
    scratch.write("DIR" + std::to_string(n), sample_dir_file::original());
  }
  scratch.write("PIXTALO.CFG", config);
  ASSERT_EQ(run("PIXTALO.CFG", "yy"), 0);
  // Without scrolling, DIR6 would start at row 3 + 5 * 6 = 33. It stands at row 19, so the screen
  // has moved up 14 rows, and the counters must be drawn relative to where the block now is.
  EXPECT_EQ(screen().row_text(19), "Renaming DIR6 to TEMPFILE.$$$");
  EXPECT_EQ(screen().row_text(20), "Processing DIR6:");
  expect_counters(screen(), 21, "    16", "     3", "    19");
  EXPECT_EQ(screen().row_text(14), "Processing DIR5:");
  expect_counters(screen(), 15, "    16", "     3", "    19");
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(scratch.read("DIR" + std::to_string(n)), sample_dir_file::cleaned()) << n;
  }
}

TEST_F(Remover, DirFileEdgeCases) {
  // Blank lines name no file; Ctrl-Z ends the lines of a DIR file and the bytes from it on stay
  // as they stand; a file without tags keeps its bytes (LF line ends, a last line without its
  // line end); an empty DIR file shows no counters.
  scratch.write("PIXTALO.CFG", "\r\nDIR1\r\n   \r\nEMPTY\r\nDIR3\r\n\r\n");
  scratch.write("DIR1", "KEEP.GIF  1  \r\n" + std::string(31, ' ') + "| [1x1x2]\r\nlast  \x1a" +
                            std::string(31, ' ') + "| [1x1x2]\r\nafter\r\n");
  scratch.write("EMPTY", "");
  scratch.write("DIR3", "one\ntwo\r\nthree");
  ASSERT_EQ(run("PIXTALO.CFG", "yy"), 0);
  // The unfinished last line gains a line end before the Ctrl-Z, and the blanks at the ends of
  // kept lines stay. The look-alike behind the Ctrl-Z is neither removed nor counted: two lines
  // written, one removed.
  EXPECT_EQ(scratch.read("DIR1"),
            "KEEP.GIF  1  \r\nlast  \r\n\x1a" + std::string(31, ' ') + "| [1x1x2]\r\nafter\r\n");
  EXPECT_EQ(scratch.read("EMPTY"), "");
  EXPECT_EQ(scratch.read("DIR3"), "one\ntwo\r\nthree");
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  EXPECT_EQ(screen().row_text(3), "Renaming DIR1 to TEMPFILE.$$$");
  expect_counters(screen(), 5, "     2", "     1", "     3");
  EXPECT_EQ(screen().row_text(9), "Renaming EMPTY to TEMPFILE.$$$");
  EXPECT_EQ(screen().row_text(10), "Processing EMPTY:");
  // With no counters, EMPTY still takes seven rows, one more than a file with lines, so DIR3
  // starts at row 16 and not 15.
  for (int row = 11; row <= 15; ++row) EXPECT_EQ(screen().row_text(row), "") << row;
  EXPECT_EQ(screen().row_text(16), "Renaming DIR3 to TEMPFILE.$$$");
}

TEST_F(Remover, RefusesWhenTheWorkFileIsThere) {
  scratch.write("PIXTALO.CFG", "DIR1\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  scratch.write("tempfile.$$$", "the only copy\r\n");
  EXPECT_EQ(run("PIXTALO.CFG", "yy"), 1);
  EXPECT_EQ(screen().row_text(12),
            "ERROR: tempfile.$$$ already exists.  It may be the only complete copy of a DIR");
  EXPECT_EQ(screen().row_text(13),
            "       file from an interrupted run: rename it back over the DIR file it came");
  EXPECT_EQ(screen().row_text(14),
            "       from, or move it away, then re-run this program.  In a shell, quote its");
  EXPECT_EQ(screen().row_text(15), "       name:  mv 'tempfile.$$$' DIR-FILE");
  EXPECT_EQ(screen().cell(12, 1).foreground, 12) << "light red";
  EXPECT_EQ(screen().row_text(1), "") << "the configuration file is not opened";
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
  EXPECT_EQ(scratch.read("tempfile.$$$"), "the only copy\r\n");

  // Leaves only the upper-case spelling in the folder, so the second refusal cannot come from the
  // first file.
  std::filesystem::remove(scratch.at("tempfile.$$$"));
  scratch.write("TEMPFILE.$$$", "the only copy\r\n");
  EXPECT_EQ(run("PIXTALO.CFG", "yy"), 1) << "in any letter case";
  EXPECT_EQ(screen().row_text(12),
            "ERROR: TEMPFILE.$$$ already exists.  It may be the only complete copy of a DIR")
      << "named as it is spelled";
  EXPECT_EQ(screen().row_text(15), "       name:  mv 'TEMPFILE.$$$' DIR-FILE");
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
}

// A name mistyped in the command or in the list: a checked error in light red, exit status 1.
TEST_F(Remover, MissingConfigurationFileIsACheckedError) {
  // Nothing has been written to the scratch folder, so the name finds no file.
  EXPECT_EQ(run("PIXTALO.CFG", "yy"), 1);
  EXPECT_EQ(screen().row_text(3),
            "ERROR: Configuration file PIXTALO.CFG does not exist in current directory.");
  EXPECT_EQ(screen().row_text(4), "       Please correct and retry.");
  EXPECT_EQ(screen().cell(3, 1).foreground, 12);
}

TEST_F(Remover, MissingDirFileIsACheckedErrorBeforeAnyFileIsChanged) {
  // The missing name stands between two good ones: DIR1 would already be rebuilt if files were
  // checked only as their turn came.
  scratch.write("PIXTALO.CFG", "DIR1\r\ndir9\r\nDIR3\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  scratch.write("DIR3", sample_dir_file::original());
  EXPECT_EQ(run("PIXTALO.CFG", "yy"), 1);
  EXPECT_EQ(screen().row_text(3), "ERROR: PIXTALO.CFG, line 2, names the DIR file DIR9");
  EXPECT_EQ(screen().row_text(4),
            "       which does not exist.  Nothing was changed.  Please correct and retry.");
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
  EXPECT_EQ(scratch.read("DIR3"), sample_dir_file::original());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  EXPECT_EQ(screen().row_text(5), "") << "no DIR file started";
}

}  // namespace

// Every DIR file is checked before any is changed: a folder named as a DIR file is a fault that
// leaves every file where it is.
TEST_F(Remover, DirFileThatIsAFolderIsAFaultBeforeAnyFileIsChanged) {
  scratch.write("PIXTALO.CFG", "DIR1\r\nDIR2\r\nDIR3\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  scratch.make_dir("DIR2");
  // The file inside shows that the folder was neither emptied nor replaced.
  scratch.write("DIR2/INSIDE", "kept");
  scratch.write("DIR3", sample_dir_file::original());
  try {
    run("PIXTALO.CFG", "yy");
    // FAIL returns from the test, so the checks after the handler run only when the fault was
    // thrown.
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), "cannot rewrite DIR2: not an ordinary file");
  }
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
  EXPECT_EQ(scratch.read("DIR2/INSIDE"), "kept");
  EXPECT_EQ(scratch.read("DIR3"), sample_dir_file::original());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
}
