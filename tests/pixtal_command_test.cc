// pixtal run as a sysop runs it: the real executable in a scratch board folder, its transcript
// (standard output not a terminal) and its exit status.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"
#include "tests/support/time_zone.h"

namespace {

using testing_support::BoardFiles;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_board;

// True when the two lines stand one after the other in the transcript (trailing blanks aside).
bool has_consecutive(const std::string& output, const std::string& first,
                     const std::string& second) {
  // Blanks are removed at the end only: the leading ones belong to the layout of the messages and
  // must match.
  auto strip = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  auto lines = testing_support::text_lines(output);
  // Written as i + 1 < size() so that an empty transcript ends the loop at once; size() - 1 would
  // wrap round.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (strip(lines[i]) == strip(first) && strip(lines[i + 1]) == strip(second)) return true;
  return false;
}

// The entry in DIR1 gives the size 123456, so tests that need its picture write PICS/PIC.GIF with
// that same length. The given lines become the first configuration file, PIXTAL.CFG.
BoardFiles board_with(const std::vector<std::string>& config) {
  return {config,
          {"DIR1"},
          {"PICS"},
          {{"DIR1", crlf_lines({"PIC.GIF        123456  05-26-90  A picture"})}}};
}

// The working directory is the board folder, because the configuration names its files without a
// path.
RunResult pixtal(const ScratchDir& dir, std::vector<std::string> arguments) {
  return testing_support::run(executable("pixtal"), arguments, dir.path(), {}, {"TZ=UTC"});
}

// The field what labels a failure. first and second must be neighbours in the transcript; an empty
// second asks for a blank line after the first.
struct Case {
  const char* what;
  std::vector<std::string> arguments;
  std::vector<std::string> config;
  std::string first, second;
};

const std::vector<std::string> kGood = {"PIXTALO.CFG", "Title", "1",    "32",
                                        "Sub",         "IBM",   "ANSI", "PICS"};

// The line number counts from 1, as in the program's messages, and must lie between 1 and 8.
// with(4, "50") changes config[3] in a copy, so kGood stays as it is for the other tests.
std::vector<std::string> with(std::size_t line, const std::string& text) {
  auto config = kGood;
  config[line - 1] = text;
  return config;
}

TEST(PixtalCommand, ErrorsShowTheirTwoLinesAndExitWith1) {
  // The limits are tried just outside their ranges: 50 for a column of at most 49, 32 for a
  // selection of at most 31, nine characters in longname9. Text that is not a number must give the
  // same message as a number out of range. Names typed in lower case are shown in capitals, and
  // pixtal.cfg must find PIXTAL.CFG.
  const Case cases[] = {
      {"no tail",
       {},
       kGood,
       "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult",
       "        your PIXTAL documentation. "},
      {"too long",
       {"longname9"},
       kGood,
       "ERROR: Configuration filename LONGNAME9 is too long!",
       "       Please correct and retry."},
      {"invalid",
       {".cfg"},
       kGood,
       "Error: .CFG is an invalid filename!  Please correct and retry.",
       ""},
      {"missing",
       {"other.cfg"},
       kGood,
       "ERROR: Configuration file OTHER.CFG does not exist in current directory.",
       "       Please correct and retry."},
      {"second file",
       {"pixtal.cfg"},
       with(1, "none.cfg"),
       "ERROR: PIXTAL.CFG, line 1, references the second configuration file",
       "       NONE.CFG, which does not exist in the current directory!"},
      {"bar column",
       {"PIXTAL.CFG"},
       with(4, "50"),
       "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
       "       that is not in the range from 1-49.  Please correct and retry."},
      {"report style",
       {"PIXTAL.CFG"},
       with(3, "32"),
       "ERROR: You have an invalid report selection in line 3 of your first",
       "       configuration file.  It must be a number from -31 to 31."},
      {"report style typed with a letter O",
       {"PIXTAL.CFG"},
       with(3, "O2"),
       "ERROR: You have an invalid report selection in line 3 of your first",
       "       configuration file.  It must be a number from -31 to 31."},
      {"bar column without a digit",
       {"PIXTAL.CFG"},
       with(4, "thirty"),
       "ERROR: Line 4 of PIXTAL.CFG specifies a '|' placement location",
       "       that is not in the range from 1-49.  Please correct and retry."},
      {"second file named by a wildcard",
       {"PIXTAL.CFG"},
       with(1, "PIXTAL*.CFG"),
       "ERROR: PIXTAL.CFG, line 1, references the second configuration file",
       "       PIXTAL*.CFG, which does not exist in the current directory!"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no file of one case can satisfy or disturb the next.
    ScratchDir dir;
    write_board(dir.path(), board_with(c.config));
    RunResult r = pixtal(dir, c.arguments);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(has_consecutive(r.output, c.first, c.second)) << c.what << "\n" << r.output;
  }
}

// A refused setting is found before anything is changed: the DIR file keeps its bytes and the
// lists of the last run stay.
TEST(PixtalCommand, SettingsAreCheckedBeforeAnythingChanges) {
  for (const std::string selection : {"32", "-40", "O2", ""}) {
    ScratchDir dir;
    write_board(dir.path(), board_with(with(3, selection)));
    // The picture matches the entry in DIR1, so a run that got past the settings would have
    // something to add, and the comparison with the old bytes would notice it.
    dir.write("PICS/PIC.GIF", gif_bytes(640, 480, 0xF7, 123456));
    dir.write("PIXTAL.BAD", "OLD      GIF\r\n");
    const std::string before = dir.read("DIR1");
    RunResult r = pixtal(dir, {"PIXTAL.CFG"});
    EXPECT_EQ(r.status, 1) << selection;
    EXPECT_TRUE(has_consecutive(
        r.output, "ERROR: You have an invalid report selection in line 3 of your first",
        "       configuration file.  It must be a number from -31 to 31."))
        << selection << "\n"
        << r.output;
    // The transcript must end before the directory is analyzed, which shows that the refusal came
    // first and not just that the files happened to stay equal.
    EXPECT_EQ(r.output.find("Analyzing GIF directory"), std::string::npos) << selection;
    EXPECT_EQ(dir.read("DIR1"), before) << selection;
    EXPECT_EQ(dir.read("PIXTAL.BAD"), "OLD      GIF\r\n") << selection;
  }
}

TEST(PixtalCommand, DirListNameWithAWildcardIsNoFileName) {
  ScratchDir dir;
  write_board(dir.path(), board_with(kGood));
  // Replaces the list that write_board made. As a pattern DIR* would match the existing DIR1, so
  // the error shows that it is taken as a literal name. The valid DIR1 before it must not be
  // processed either.
  dir.write("PIXTALO.CFG", crlf_lines({"DIR1", "DIR*"}));
  RunResult r = pixtal(dir, {"PIXTAL.CFG"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      has_consecutive(r.output, "ERROR: You specified the PCB DIR file DIR*",
                      "       in the 2nd configuration file, but that DIR file does not exist."))
      << r.output;
  EXPECT_EQ(r.output.find("Analyzing GIF directory"), std::string::npos);
}

// Names as an editor may leave them: blanks after line 1 and after a DIR name, and a UTF-8
// byte-order mark at the start of either configuration file.
TEST(PixtalCommand, NamesWithTrailingBlanksAndAByteOrderMarkAreFound) {
  ScratchDir dir;
  write_board(dir.path(), board_with(with(1, "\xEF\xBB\xBFpixtalo.cfg  ")));
  dir.write("PIXTALO.CFG",
            "\xEF\xBB\xBF"
            "DIR1   \r\n");
  dir.write("DIR1", crlf_lines({"PIC.GIF        123456  05-26-90  A picture of the harbour"}));
  dir.write("PICS/PIC.GIF", gif_bytes(640, 480, 0xF7, 123456));
  RunResult r = pixtal(dir, {"PIXTAL.CFG"});
  EXPECT_EQ(r.status, 0) << r.output;
  // The line end directly after DIR1 shows that the trailing blanks were taken off the name.
  EXPECT_NE(r.output.find("Adding resolutions to DIR1\n"), std::string::npos) << r.output;
  EXPECT_NE(dir.read("DIR1").find("[640x480x256]"), std::string::npos) << dir.read("DIR1");
}

TEST(PixtalCommand, FaultsExitWith255AndChangeNothing) {
  ScratchDir dir;
  write_board(dir.path(), board_with(kGood));
  const std::string dir1 = dir.read("DIR1");
  // A pixtal without its lister beside it or on the PATH: a fault, not a mistake in the files.
  dir.make_dir("alone");
  // Only pixtal itself is copied, so its new folder holds no lister, and the PATH given to the run
  // names a folder that does not exist.
  std::filesystem::copy_file(executable("pixtal"), dir.at("alone/pixtal"));
  std::filesystem::permissions(dir.at("alone/pixtal"), std::filesystem::perms::owner_all);
  RunResult r = testing_support::run(dir.at("alone/pixtal"), {"PIXTAL.CFG"}, dir.path(), {},
                                     {"TZ=UTC", "PATH=/nonexistent"});
  EXPECT_EQ(r.status, 255);
  // The line end in the search text requires the message to start a line of its own below the
  // first line of the transcript.
  EXPECT_NE(r.output.find("\npixtal: "), std::string::npos) << r.output;
  EXPECT_EQ(dir.read("DIR1"), dir1);
}

// The local date and time as the run's heading shows it.
std::string local_now() {
  // localtime_r follows the zone of the test process, so the caller must set that to the zone of
  // the run before comparing. The text is always 19 characters with the largest unit first, so
  // comparing two as strings orders them by time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// A log appended run by run (a cron job's): each run opens with a line naming the program, its
// version and the local date and time of the run.
TEST(PixtalCommand, EachRunOfALogOpensWithProgramVersionAndLocalTime) {
  ScratchDir dir;
  write_board(dir.path(), board_with(kGood));
  // Gives local_now the same zone as the TZ=UTC passed to the programs.
  testing_support::TimeZone zone("UTC");
  std::string log;
  std::vector<std::string> expected_programs;
  for (const char* program : {"pixtal", "pix-off", "pixtal"}) {
    const std::string before = local_now();
    RunResult r = testing_support::run(
        executable(program), {program == std::string("pixtal") ? "PIXTAL.CFG" : "PIXTALO.CFG"},
        dir.path(), "yy", {"TZ=UTC"});
    const std::string after = local_now();
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string heading = r.output.substr(0, r.output.find('\n'));
    const std::string prefix = std::string(program) + " 2.0, ";
    // This has to be an ASSERT: on a heading shorter than the prefix, the substr calls after it
    // would throw.
    ASSERT_EQ(heading.substr(0, prefix.size()), prefix) << r.output;
    const std::string when = heading.substr(prefix.size(), 19);
    // The run is bracketed by two clock readings. Equality is allowed because all three times are
    // whole seconds and a run can start and end within one.
    EXPECT_GE(when, before) << heading;
    EXPECT_LE(when, after) << heading;
    EXPECT_EQ(heading.substr(prefix.size() + 19), " UTC") << heading;
    // Nothing else of the transcript moved: the screen's lines follow.
    EXPECT_EQ(testing_support::without_run_heading(r.output), r.output.substr(heading.size() + 1));
    log += r.output;
  }
  int headings = 0;
  // Searching the joined log also checks the end of each run: without a final line end, the next
  // heading would not start a line and the count would stay below 3.
  for (const std::string& line : testing_support::text_lines(log))
    headings += line.rfind("pixtal 2.0, ", 0) == 0 || line.rfind("pix-off 2.0, ", 0) == 0;
  EXPECT_EQ(headings, 3);
}

TEST(PixtalCommand, TranscriptIsPlainWithFinalCounts) {
  ScratchDir dir;
  write_board(dir.path(), board_with(kGood));
  for (int i = 0; i < 30; ++i)
    dir.write("PICS/P" + std::to_string(i) + ".GIF", gif_bytes(640, 480, 0xF7, 2000));
  std::string lines;
  // Forty entries against thirty pictures: P30 to P39 have no file, so the run meets both kinds of
  // entry.
  for (int i = 0; i < 40; ++i)
    lines += "P" + std::to_string(i) + ".GIF        2000  01-01-95  x\r\n";
  dir.write("DIR1", lines);
  RunResult r = pixtal(dir, {"PIXTAL.CFG"});
  EXPECT_EQ(r.status, 0) << r.output;
  // Escape, bell and carriage return are what a screen display uses for color, sound and rewriting
  // a line; none may reach a transcript.
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.output.find('\a'), std::string::npos);
  EXPECT_EQ(r.output.find('\r'), std::string::npos);
  auto all = testing_support::text_lines(r.output);
  // Every line is written once: the running line count shows only its end.
  int processing = 0;
  for (const auto& line : all)
    if (line.rfind("     Processing Line:", 0) == 0) {
      ++processing;
      EXPECT_EQ(line, "     Processing Line:" + std::string(48, ' ') + "DONE");
    }
  EXPECT_EQ(processing, 1);
  // The empty first line requires a blank line directly above the closing message.
  EXPECT_TRUE(has_consecutive(r.output, "", "Created Report Files PIXTAL and PIXTALG"));
}

}  // namespace
