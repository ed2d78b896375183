// The configuration checks of a pixtal run: every message, in its order, with its exit status.
#include "reporter/configuration.h"

#include <gtest/gtest.h>

#include <cctype>

#include "reporter/text_format.h"
#include "tests/support/gif_files.h"
#include "tests/support/pixtal_board.h"
#include "text/blanks.h"

namespace {

// A test name from a case's description: letters and digits, the rest as underscores.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest takes only letters, digits and underscores in a parameter's name and wants each
  // name once in the suite. "report selection -32" becomes report_selection__32, whose second
  // underscore keeps it apart from report_selection_32; two descriptions that differ just in which
  // punctuation they use would clash.
  std::string name;
  // A plain char may be negative, which isalnum does not take, hence the cast to unsigned char.
  for (char c : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// One configuration that must be refused, with the message it must give. The cases fill the
// members by position, so a new member belongs at the end with a default, as `lines` has; 8 leaves
// the standard configuration whole, a smaller number cuts it off.
struct ErrorCase {
  // Serves twice: as the source of the test's name and as the text shown when a check fails.
  const char* what;
  // The command tail as typed, blanks and lower case included; the run does the trimming and
  // upper-casing itself.
  std::string tail;
  int line;           // the line of the standard configuration to replace, 0 for none
  std::string text;   // its new text
  std::string first;  // the two message lines
  std::string second;
  std::size_t lines = 8;  // the lines of the configuration written
};

// The value a test list shows beside a case's name: its description, not its bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.what;
}

// Adds the parameter to the board fixture; the tests further down, which build their own
// configurations, use PixtalBoard directly through TEST_F.
class ConfigurationErrors : public PixtalBoard, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ConfigurationErrors, ShowsTheTwoLinesAndEndsWithStatus1) {
  const ErrorCase& c = GetParam();
  auto config = standard_config();
  // `line` counts from 1, the vector from 0. The replacement comes before the cut, so a case that
  // sets both must keep `line` within `lines`.
  if (c.line > 0) config[static_cast<std::size_t>(c.line - 1)] = c.text;
  config.resize(c.lines);
  write_board(config);
  if (config.empty()) dir.write("PIXTAL.CFG", "");  // the board writes no empty one
  // An old file put there as a marker: that it is still present after the run is the sign that the
  // run stopped early enough.
  dir.write("PIXTAL.BAD", "old\r\n");

  EXPECT_EQ(run(c.tail), 1);
  // row_of gives 0 for a text that is not on the screen; the ASSERT then stops the test before the
  // lookups below use a meaningless row.
  int row = row_of(c.first);
  ASSERT_NE(row, 0) << c.what;
  // The message for a missing tail ends in a blank, which the screen row does not show, so the
  // expected text is trimmed as well. An empty second line, as for .CFG, asks for an empty row.
  EXPECT_EQ(console.screen().row_text(row + 1), trim_right(c.second)) << c.what;
  EXPECT_EQ(console.screen().cell(row, 1).foreground, 12) << c.what;
  // One beep, that of the error display. A missing DIR file beeps twice more before its throw,
  // which is why that fault has a test of its own.
  EXPECT_EQ(console.bells(), 1) << c.what;
  // Ended through the clean-up, before the scan preparation.
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.screen().foreground(), 11);
  EXPECT_TRUE(dir.exists("PIXTAL.BAD")) << c.what;
}

// Ends both the too-long and the not-found message; its seven leading blanks line it up with the
// text after "ERROR: ".
const std::string kCannot = "       Please correct and retry.";
const std::string kSelection =
    "ERROR: You have an invalid report selection in line 3 of your first";
const std::string kSelectionRange =
    "       configuration file.  It must be a number from -31 to 31.";
// The same for each cut-off file, as the line number that varies stands in the first message line.
const std::string kShort =
    "       and the GIF directories follow from line 8.  Please correct and retry.";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationErrors,
    ::testing::Values(
        ErrorCase{"no tail", "", 0, "",
                  "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult",
                  "        your PIXTAL documentation. "},
        ErrorCase{"blanks only", "   ", 0, "",
                  "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult",
                  "        your PIXTAL documentation. "},
        ErrorCase{"nine characters", "longname9", 0, "",
                  "ERROR: Configuration filename LONGNAME9 is too long!", kCannot},
        ErrorCase{"leading dot", ".cfg", 0, "",
                  "Error: .CFG is an invalid filename!  Please correct and retry.", ""},
        ErrorCase{"thirteen characters", "ABCDEFGH.CFGX", 0, "",
                  "Error: ABCDEFGH.CFGX is an invalid filename!  Please correct and retry.", ""},
        ErrorCase{"missing first file", "LONGNAME", 0, "",
                  "ERROR: Configuration file LONGNAME does not exist in current directory.",
                  kCannot},
        ErrorCase{"several dots, looked up", "A.B.C", 0, "",
                  "ERROR: Configuration file A.B.C does not exist in current directory.", kCannot},
        ErrorCase{"missing second file", "pixtal.cfg", 1, "nothere.cfg",
                  "ERROR: PIXTAL.CFG, line 1, references the second configuration file",
                  "       NOTHERE.CFG, which does not exist in the current directory!"},
        ErrorCase{"second file named by a wildcard", "pixtal.cfg", 1, "pixtal?.cfg  ",
                  "ERROR: PIXTAL.CFG, line 1, references the second configuration file",
                  "       PIXTAL?.CFG, which does not exist in the current directory!"},
        ErrorCase{"second file named by a star", "pixtal.cfg", 1, "*.CFG",
                  "ERROR: PIXTAL.CFG, line 1, references the second configuration file",
                  "       *.CFG, which does not exist in the current directory!"},
        ErrorCase{"report selection 32", "PIXTAL.CFG", 3, "32", kSelection, kSelectionRange},
        ErrorCase{"report selection -32", "PIXTAL.CFG", 3, "-32", kSelection, kSelectionRange},
        ErrorCase{"report selection a letter O and a 2", "PIXTAL.CFG", 3, "O2", kSelection,
                  kSelectionRange},
        ErrorCase{"report selection a word", "PIXTAL.CFG", 3, "none", kSelection, kSelectionRange},
        ErrorCase{"report selection empty", "PIXTAL.CFG", 3, "", kSelection, kSelectionRange},
        ErrorCase{"report selection a sign only", "PIXTAL.CFG", 3, " - ", kSelection,
                  kSelectionRange},
        ErrorCase{"report selection beyond 16 bits", "PIXTAL.CFG", 3, "99999", kSelection,
                  kSelectionRange},
        ErrorCase{"report selection below 16 bits", "PIXTAL.CFG", 3, "-99999", kSelection,
                  kSelectionRange},
        ErrorCase{"report selection of twenty digits", "PIXTAL.CFG", 3, "99999999999999999999",
                  kSelection, kSelectionRange},
        ErrorCase{"report selection out of range with other faults after it", "PIXTAL.CFG", 3,
                  "-40", kSelection, kSelectionRange},
        ErrorCase{"line 8 empty", " pixtal.cfg ", 8, "",
                  "ERROR: Either you did not specify any GIF directories or Line 8 of",
                  "       PIXTAL.CFG contains only spaces or is blank."},
        ErrorCase{"line 8 blanks", "PIXTAL.CFG", 8, "     ",
                  "ERROR: Either you did not specify any GIF directories or Line 8 of",
                  "       PIXTAL.CFG contains only spaces or is blank."},
        ErrorCase{"bar column 0", "PIXTAL.CFG", 4, "0",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"bar column empty", "PIXTAL.CFG", 4, "",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"bar column 50", "PIXTAL.CFG", 4, "50",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"bar column not a number", "PIXTAL.CFG", 4, "abc",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"bar column beyond 16 bits", "PIXTAL.CFG", 4, "99999",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"bar column beyond 16 bits sharing line 3", "PIXTAL.CFG", 3, "1,40000",
                  "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
                  "       that is not in the range from 1-49.  Please correct and retry."},
        ErrorCase{"line style IBM-PC", "PIXTAL.CFG", 6, "IBM-PC",
                  "ERROR:  Line 6 of PIXTAL.CFG specifies an incorrect line",
                  "        type.  It must read IBM or ASCII."},
        ErrorCase{"colour style", "PIXTAL.CFG", 7, "VGA",
                  "ERROR: Line 7 of PIXTAL.CFG specifies an incorrect color",
                  "       specification.  It must read ANSI or PCB."},
        ErrorCase{"an empty file", "PIXTAL.CFG", 0, "",
                  "ERROR: PIXTAL.CFG ends before line 1; lines 1 to 7 hold the settings", kShort,
                  0},
        ErrorCase{"cut off after line 3", "PIXTAL.CFG", 0, "",
                  "ERROR: PIXTAL.CFG ends before line 4; lines 1 to 7 hold the settings", kShort,
                  3},
        ErrorCase{"cut off after line 6", "PIXTAL.CFG", 0, "",
                  "ERROR: PIXTAL.CFG ends before line 7; lines 1 to 7 hold the settings", kShort,
                  6},
        ErrorCase{"cut off after line 7", "PIXTAL.CFG", 0, "",
                  "ERROR: Either you did not specify any GIF directories or Line 8 of",
                  "       PIXTAL.CFG contains only spaces or is blank.", 7}),
    case_name<ErrorCase>);

// DIR1 passes, "dir2   " becomes DIR2 and stops the check, and DIR3 is not looked up any more.
TEST_F(PixtalBoard, MissingDirFileIsNamedUpperCasedAndTrimmedWithThreeBeeps) {
  write_board(standard_config(), {"DIR1", "dir2   ", "DIR3"});
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  int row = row_of("ERROR: You specified the PCB DIR file DIR2");
  ASSERT_NE(row, 0);
  EXPECT_EQ(console.screen().row_text(row + 1),
            "       in the 2nd configuration file, but that DIR file does not exist.");
  // Two beeps come from check_dir_files before it throws, the third from the display of the error.
  EXPECT_EQ(console.bells(), 3);
  // DONE is printed only when every DIR file exists.
  EXPECT_EQ(row_of("Attempting to access PIXTAL.CFG:"), 14);
}

// Three faults at once: the check of the directories comes before those of the bar column and the
// line style, and its throw ends the checking, so the other two stay unreported.
TEST_F(PixtalBoard, FirstFaultInOrderIsReported) {
  auto config = standard_config();
  config[3] = "0";       // bar column
  config[5] = "IBM-PC";  // line style
  config[7] = "";        // no directories
  write_board(config);
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: Either you did not specify any GIF directories or Line 8 of"), 0);
  EXPECT_EQ(row_of("ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location"), 0);
}

// Legal values in awkward forms: -16 is stored as 16, 49 is the last bar column allowed, and the
// style names pass in lower case and with blanks around them.
TEST_F(PixtalBoard, AcceptedSettings) {
  auto config = standard_config();
  config[2] = "-16";
  config[3] = "49";
  config[5] = "ibm";
  config[6] = " pcb ";
  config.push_back("   pics2 ");
  // The empty line ends the directory list, so IGNORED does not become a third directory.
  config.push_back("");
  config.push_back("IGNORED");
  write_board(config);
  dir.make_dir("PICS2");
  EXPECT_EQ(run("  pixtal.cfg  "), 0);
  const RunSettings& s = state->settings;
  EXPECT_EQ(s.config_name, "PIXTAL.CFG");
  EXPECT_EQ(s.dir_list_name, "PIXTALO.CFG");
  // The title is kept upper-cased, the subtitle with its letters as written; both lose the blanks
  // at their ends.
  EXPECT_EQ(s.report_title, "MY PICTURE BOARD");
  EXPECT_EQ(s.report_subtitle, "Updated nightly");
  EXPECT_EQ(s.report_selection, 16);
  EXPECT_EQ(s.bar_column, 49);
  EXPECT_EQ(s.line_style, LineStyle::ibm);
  EXPECT_EQ(s.colour_style, ColourStyle::pcb);
  ASSERT_EQ(state->settings.gif_dirs.size(), 2u);
  // Directory names are upper-cased but keep their blanks: read_gif_dirs trims a line just to tell
  // whether it is blank. The folder made above is plain PICS2, and the run still ends with 0.
  EXPECT_EQ(state->settings.gif_dirs[1], "   PICS2 ");
}

TEST_F(PixtalBoard, NumericFieldsShareALine) {
  // 5 and 7 on line 3: the real line 4 is then read as line 5, and so on.
  write_board({"PIXTALO.CFG", "Title", "5,7", "Subtitle", "IBM", "ANSI", "PICS"});
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  EXPECT_EQ(state->settings.report_selection, 5);
  EXPECT_EQ(state->settings.bar_column, 7);
  EXPECT_EQ(state->settings.report_subtitle, "Subtitle");
  EXPECT_EQ(state->settings.line_style, LineStyle::ibm);
  EXPECT_EQ(state->settings.colour_style, ColourStyle::ansi);
  EXPECT_EQ(state->settings.gif_dirs.size(), 1u);
}

// Blanks separate like a comma. Once 5 is taken the rest is "7 "; after the 7 just a blank is
// left, which is dropped with its line, so the subtitle comes from the next line and not from an
// empty remainder.
TEST_F(PixtalBoard, NumericFieldsSeparatedByABlank) {
  write_board({"PIXTALO.CFG", "Title", " 5  7 ", "Sub", "ASCII", "ANSI", "PICS"});
  run("PIXTAL.CFG");
  EXPECT_EQ(state->settings.report_selection, 5);
  EXPECT_EQ(state->settings.bar_column, 7);
  EXPECT_EQ(state->settings.report_subtitle, "Sub");
}

// Text behind the number is passed over (" 2x" gives 2), a fraction is rounded (1.6 gives 2), 31
// and -31 are the accepted ends, and -16 comes out as 16.
TEST_F(PixtalBoard, Line3BeginningWithANumberIsRead) {
  const std::pair<const char*, int> cases[] = {{"31", 31}, {"-31", -31}, {"0", 0},  {" 2x", 2},
                                               {"+7", 7},  {"1.6", 2},   {"-0", 0}, {"-16", 16}};
  for (const auto& [text, selection] : cases) {
    auto config = standard_config();
    config[2] = text;
    write_board(config);
    EXPECT_EQ(run("PIXTAL.CFG"), 0) << text;
    EXPECT_EQ(state->settings.report_selection, selection) << text;
  }
}

// The report selection is checked with the other settings, so a refused one changes nothing:
// no scan runs and the DIR files and lists stay as they are.
TEST_F(PixtalBoard, ReportSelectionIsCheckedBeforeTheScan) {
  auto config = standard_config();
  config[2] = "32";
  write_board(config);
  // A DIR entry and the picture it names are both in place, so a scan, had one started, would have
  // something to work on.
  dir.write("DIR1", "PIC.GIF       1000  05-01-93  A picture\r\n");
  dir.write("PICS/PIC.GIF", testing_support::gif_bytes(640, 480, 0xF7, 1000));
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: You have an invalid report selection in line 3 of your first"), 0);
  EXPECT_EQ(row_of("Analyzing GIF directory PICS:"), 0);
  EXPECT_EQ(dir.read("DIR1"), "PIC.GIF       1000  05-01-93  A picture\r\n");
}

TEST_F(PixtalBoard, ReportSelectionComesAfterTheOtherSettings) {
  auto config = standard_config();
  config[2] = "O2";
  config[3] = "0";
  write_board(config);
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location"), 0);
  EXPECT_EQ(row_of("ERROR: You have an invalid report selection in line 3 of your first"), 0);

  config[3] = "32";
  config[6] = "VGA";
  write_board(config);
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: Line 7 of PIXTAL.CFG specifies an incorrect color"), 0);
  EXPECT_EQ(row_of("ERROR: You have an invalid report selection in line 3 of your first"), 0);

  config[6] = "ANSI";
  write_board(config);
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: You have an invalid report selection in line 3 of your first"), 0);

  config[7] = "";
  write_board(config);
  EXPECT_EQ(run("PIXTAL.CFG"), 1);
  EXPECT_NE(row_of("ERROR: Either you did not specify any GIF directories or Line 8 of"), 0);
  // The run before showed this very message, so the check holds only when nothing of that screen
  // is left.
  EXPECT_EQ(row_of("ERROR: You have an invalid report selection in line 3 of your first"), 0);
}

// Line 1 is a name as the folder and DIR names are: trailing blanks do not count, leading ones
// do, and a byte-order mark that an editor put at the start of the file is no part of it.
TEST_F(PixtalBoard, Line1IsReadAsTheOtherNames) {
  // The mark goes first, the trailing blanks after it. In the third case the blank behind the mark
  // then leads the name and stays, giving " PIXTALO.CFG".
  const std::pair<std::string, std::string> cases[] = {
      {"pixtalo.cfg   ", "PIXTALO.CFG"},
      {"\xEF\xBB\xBFPIXTALO.CFG", "PIXTALO.CFG"},
      {"\xEF\xBB\xBF pixtalo.cfg ", " PIXTALO.CFG"},
  };
  for (const auto& [line, name] : cases) {
    auto config = standard_config();
    config[0] = line;
    write_board(config);
    // The third case needs a second configuration file whose name really begins with a blank.
    dir.write(" PIXTALO.CFG", "DIR1\r\n");
    EXPECT_EQ(run("PIXTAL.CFG"), 0) << line;
    EXPECT_EQ(state->settings.dir_list_name, name) << line;
  }
}

TEST_F(PixtalBoard, ByteOrderMarkOfTheDirListIsSkipped) {
  // The literal is split because a hex escape takes in each hex digit that follows it: joined up,
  // the d of dir1 would be read as part of \xBF. PIXTALO in the test above needs no split, as P is
  // no hex digit.
  write_board(standard_config(), {"\xEF\xBB\xBF"
                                  "dir1  ",
                                  "DIR2"});
  // DIR2 has to exist, or the run would end with status 1 at the second name.
  dir.write("DIR2", "");
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
}

// Files on the board fit these patterns (DIR1 fits both DIR* and DIR?), so a directory search
// would find something; the wildcard itself must get the name refused.
TEST_F(PixtalBoard, DirListNameWithAWildcardDoesNotExist) {
  for (const std::string pattern : {"DIR*", "DIR?", "*.*"}) {
    write_board(standard_config(), {"DIR1", pattern});
    // The bell count runs on from one run of the loop to the next, so each run is measured by the
    // difference.
    const int bells = console.bells();
    EXPECT_EQ(run("PIXTAL.CFG"), 1) << pattern;
    EXPECT_NE(row_of("ERROR: You specified the PCB DIR file " + pattern), 0) << pattern;
    EXPECT_EQ(console.bells() - bells, 3) << pattern;
  }
}

std::vector<std::string> with_dirs(int count) {
  std::vector<std::string> config = {"PIXTALO.CFG", "T", "1", "32", "S", "IBM", "ANSI"};
  for (int i = 1; i <= count; ++i) config.push_back("PICS" + std::to_string(i));
  return config;
}

// A board may list far more than 100 folders; the list ends only at an empty line.
TEST_F(PixtalBoard, ManyDirectoriesAreAccepted) {
  auto config = with_dirs(150);
  config.push_back("");
  config.push_back("IGNORED");
  write_board(config);
  for (int i = 1; i <= 150; ++i) dir.make_dir("PICS" + std::to_string(i));
  EXPECT_EQ(run("PIXTAL.CFG"), 0);
  // Exactly 150 shows two things: no name was dropped, and IGNORED behind the empty line was not
  // taken.
  EXPECT_EQ(state->settings.gif_dirs.size(), 150u);
}

}  // namespace
