// Mistakes in what the sysop wrote, through the real programs: a missing or short configuration
// file, a value that cannot be read or is out of range, a name that finds no file. Each is a
// checked error: its two lines, exit status 1, no fault line, no file changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::vector<std::string> kConfig = {"PIXTALO.CFG", "Title", "1",    "32",
                                          "Sub",         "IBM",   "ANSI", "PICS"};
const std::string kDir1 = "PIC.GIF     123456  05-26-90  Sunset\r\n";

// One row of the table. The replacement and the cut both work on a copy of kConfig, so a row can
// spoil a value, shorten the file, or leave it whole and be wrong only in its argument or list.
struct Mistake {
  const char* what;
  const char* program;
  std::string argument;
  int line;           // the line of kConfig to replace, 0 for none
  std::string text;   // its new text
  // Keeps that many lines from the top: 0 writes an empty file, 8 the whole of kConfig.
  std::size_t lines;  // the lines of the configuration file written
  // The test adds the last line end, so only the ends between names stand here.
  std::string list;   // the second configuration file
  // Held without the line ends around it, which the test adds when it searches.
  std::string message;
};

// Shared by values that are a number out of range and by one that is no number, since both must
// end in the same message.
const std::string kSelection =
    "ERROR: You have an invalid report selection in line 3 of your first\n"
    "       configuration file.  It must be a number from -31 to 31.";
const std::string kBar =
    "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location\n"
    "       that is not in the range from 1-49.  Please correct and retry.";
const std::string kShort =
    "; lines 1 to 7 hold the settings\n"
    "       and the GIF directories follow from line 8.  Please correct and retry.";

std::vector<Mistake> mistakes() {
  return {
      {"a report selection out of range", "pixtal", "PIXTAL.CFG", 3, "40", 8, "DIR1", kSelection},
      {"a report selection beyond 16 bits", "pixtal", "PIXTAL.CFG", 3, "99999", 8, "DIR1",
       kSelection},
      {"a report selection below 16 bits", "pixtal", "PIXTAL.CFG", 3, "-99999", 8, "DIR1",
       kSelection},
      {"a report selection that is no number", "pixtal", "PIXTAL.CFG", 3, "all", 8, "DIR1",
       kSelection},
      {"a bar column beyond 16 bits", "pixtal", "PIXTAL.CFG", 4, "99999", 8, "DIR1", kBar},
      {"a bar column out of range", "pixtal", "PIXTAL.CFG", 4, "50", 8, "DIR1", kBar},
      {"an empty configuration file", "pixtal", "PIXTAL.CFG", 0, "", 0, "DIR1",
       "ERROR: PIXTAL.CFG ends before line 1" + kShort},
      {"a configuration file cut off after line 3", "pixtal", "PIXTAL.CFG", 0, "", 3, "DIR1",
       "ERROR: PIXTAL.CFG ends before line 4" + kShort},
      {"a configuration file cut off after line 6", "pixtal", "PIXTAL.CFG", 0, "", 6, "DIR1",
       "ERROR: PIXTAL.CFG ends before line 7" + kShort},
      {"a missing configuration file", "pixtal", "NOPE.CFG", 0, "", 8, "DIR1",
       "ERROR: Configuration file NOPE.CFG does not exist in current directory.\n"
       "       Please correct and retry."},
      {"a missing second configuration file", "pixtal", "PIXTAL.CFG", 1, "NOPE.CFG", 8, "DIR1",
       "ERROR: PIXTAL.CFG, line 1, references the second configuration file\n"
       "       NOPE.CFG, which does not exist in the current directory!"},
      {"a missing DIR file", "pixtal", "PIXTAL.CFG", 0, "", 8, "DIR1\r\nDIR9",
       "ERROR: You specified the PCB DIR file DIR9\n"
       "       in the 2nd configuration file, but that DIR file does not exist."},
      {"a missing configuration file, for pix-off", "pix-off", "NOPE.CFG", 0, "", 8, "DIR1",
       "ERROR: Configuration file NOPE.CFG does not exist in current directory.\n"
       "       Please correct and retry."},
      {"a missing DIR file, for pix-off", "pix-off", "PIXTALO.CFG", 0, "", 8, "DIR1\r\n\r\ndir9",
       "ERROR: PIXTALO.CFG, line 3, names the DIR file DIR9\n"
       "       which does not exist.  Nothing was changed.  Please correct and retry."},
  };
}

TEST(ConfigurationMistakes, AreCheckedErrorsWithExitStatus1) {
  for (const Mistake& m : mistakes()) {
    SCOPED_TRACE(m.what);
    ScratchDir board;
    std::vector<std::string> config = kConfig;
    // Must come before the cut below, as the index is only sure to exist while all eight lines are
    // there.
    if (m.line > 0) config[static_cast<std::size_t>(m.line - 1)] = m.text;
    config.resize(m.lines);
    board.write("PIXTAL.CFG", crlf_lines(config));
    board.write("PIXTALO.CFG", m.list + "\r\n");
    board.write("DIR1", kDir1);
    board.make_dir("PICS");
    // The picture has the 123456 bytes its DIR1 entry states, so the row's mistake is the only
    // thing wrong with the board.
    board.write("PICS/PIC.GIF", testing_support::gif_bytes(640, 480, 0xF7, 123456));
    // The std::string makes this compare text; two const char pointers would compare addresses.
    const std::string input = m.program == std::string("pix-off") ? "yy" : "";
    RunResult run =
        testing_support::run(executable(m.program), {m.argument}, board.path(), input, {"TZ=UTC"});
    EXPECT_EQ(run.status, 1) << run.output << run.errors;
    // The line ends on both sides make the message match as whole lines, not as part of a longer
    // one.
    EXPECT_NE(run.output.find("\n" + m.message + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(std::string("\n") + m.program + ": "), std::string::npos)
        << "a fault line: " << run.output;
    EXPECT_EQ(board.read("DIR1"), kDir1);
    EXPECT_FALSE(board.exists("PIXTAL"));
  }
}

}  // namespace
