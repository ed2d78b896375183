// The report phase end to end on a small picture table: the report files of each kind of style,
// byte for byte in both forms of colour codes, and the phase's screen lines.
#include "reporter/reports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "process/fault.h"
#include "tests/support/current_folder.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// Colour codes as the colour report file must carry them, by colour number.
const std::map<int, std::string> kAnsi = {
    {9, "\x1b[0;1;34m"},  {10, "\x1b[0;1;32m"}, {11, "\x1b[0;1;36m"},
    {12, "\x1b[0;1;31m"}, {14, "\x1b[0;1;33m"}, {15, "\x1b[0;1;37m"},
};
// Has the same keys as kAnsi, so the same expected lines serve both code forms. The last character
// is the colour number in hex: 10 gives A, 15 gives F.
const std::map<int, std::string> kPcb = {
    {9, "@X09"}, {10, "@X0A"}, {11, "@X0B"}, {12, "@X0C"}, {14, "@X0E"}, {15, "@X0F"},
};

// No key of either code map: colour_file tests for it before the lookup, where at() would throw.
constexpr int kNoCode = -1;

// One report line: the colour code in front of it in the colour file (kNoCode for none).
struct Line {
  int colour;
  std::string text;
};

// Leaves the colours out: the plain file must hold the same text with no code in it, even for the
// lines that have a colour.
std::string plain_file(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) out += line.text + "\r\n";
  return out;
}

// Differs from plain_file only by the code in front of a line, so one list of lines checks both
// report files. A colour number without an entry in the map throws instead of passing unnoticed.
std::string colour_file(const std::vector<Line>& lines, const std::map<int, std::string>& codes) {
  std::string out;
  for (const Line& line : lines) {
    if (line.colour != kNoCode) out += codes.at(line.colour);
    out += line.text + "\r\n";
  }
  return out;
}

// One blank and 78 single bytes, 79 columns in all. The bytes are compared as they stand in the
// file, not as UTF-8.
const std::string kIbmRule = " " + std::string(78, '\xC4');
const std::string kAsciiRule =
    " ==============================================================================";

// 1990-05-26 14:02:36 UTC.
constexpr std::time_t kClock = 643730556;

// Shared by the summary and the page for an empty table; only the rule changes with the line
// style. The first three texts are centred in 80 columns: the 16 characters of the title start
// after (80 - 16) / 2 = 32 blanks. The date and time come from kClock read as UTC.
std::vector<Line> heading(const std::string& rule) {
  // clang-format off
  return {
      {11, "                                MY PICTURE BOARD"},
      {kNoCode, ""},
      {12, "                             Pictures for everyone"},
      {kNoCode, ""},
      {9, "                         Created 05-26-1990 at 14:02:36"},
      {15, rule},
  };
  // clang-format on
}

// The summary of the four pictures below.
std::vector<Line> heading_and_summary(const std::string& rule = kIbmRule) {
  std::vector<Line> lines = heading(rule);
  // Worked from load_pictures, so a change to a picture there changes these numbers. The widths
  // 640, 320, 800 and 320 add up to 2080, average 520; the bytes 3,705,701 / 4 = 926,425.25 are
  // shown as 926425. A height of 600 still counts under 501-600. APPLE is 800 x 600 but has 16
  // colours, so the 800 x 600 x 256 row stays 0, and MOON's 320 x 512 fits none of the rows.
  const std::vector<Line> summary = {
      {kNoCode, ""},
      {10, "     TOTAL VALID GIF FILES                                                4"},
      {kNoCode, ""},
      {10, "     TOTAL VALID GIF BYTES:                                       3,705,701"},
      {kNoCode, ""},
      {10, "     GIF COLOR DISTRIBUTION"},
      {14, "            8- Color GIFs:                                                0"},
      {14, "            16 Color GIFs:                                                1"},
      {14, "            32 Color GIFs:                                                0"},
      {14, "            64 Color GIFs:                                                0"},
      {14, "           128 Color GIFs:                                                0"},
      {14, "           256 Color GIFs:                                                3"},
      {14, "          >256 Color GIFs:                                                0"},
      {kNoCode, ""},
      {10, "     VERTICAL RESOLUTION DISTRIBUTION"},
      {14, "             1-400 Lines:                                                 1"},
      {14, "           401-500 Lines:                                                 1"},
      {14, "           501-600 Lines:                                                 2"},
      {14, "          Over 600 Lines:                                                 0"},
      {kNoCode, ""},
      {10, "     SPECIFIC RESOLUTIONS (+/- 5 PIXELS)"},
      {14, "           320 x 200 x 256:                                               1"},
      {14, "           320 x 240 x 256:                                               0"},
      {14, "           320 x 400 x 256:                                               0"},
      {14, "           640 x 400 x 256:                                               0"},
      {14, "           640 x 480 x 256:                                               1"},
      {14, "           512 x 512 x 256:                                               0"},
      {14, "           800 x 600 x 256:                                               0"},
      {kNoCode, ""},
      {11, "                 AVERAGE GIF IS [520x448x196] and 926425 BYTES"},
      {15, rule},
      {kNoCode, ""},
  };
  lines.insert(lines.end(), summary.begin(), summary.end());
  return lines;
}

// The listing line of each picture.
const std::map<std::string, std::string> kListingLines = {
    {"APPLE", "APPLE    GIF    2,345,678  05/26/90  [800x600x16]"},
    {"MOON", "MOON     GIF    1,234,567  05/26/90  [320x512x256]"},
    {"PIC", "PIC      GIF      123,456  12/31/99  [640x480x256]"},
    {"ZEBRA", "ZEBRA    GIF        2,000  01/15/00  [320x200x256]"},
};

// Listing lines alternate bright white and light red from the first line on.
std::vector<Line> listing(const std::vector<std::string>& names) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The colour belongs to the place in the listing, not to the picture: MOON is light red as
    // second under style 1 and bright white as first under style 3.
    lines.push_back({i % 2 == 0 ? 15 : 12, kListingLines.at(names[i])});
  }
  return lines;
}

// Takes the first list by value, so a caller's own list stays as it was and a temporary is moved
// in.
std::vector<Line> joined(std::vector<Line> first, const std::vector<Line>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

using testing_support::CurrentFolder;

// Calls the report phase alone, without the phases that run before it, so the tests set by hand
// what those would leave in the state: settings, colour codes and a filled table. The console is a
// real one whose screen can be read back.
class ReportPhaseTest : public ::testing::Test {
 protected:
  ReportPhaseTest() {
    // The heading shows local time, so the zone is fixed for kClock to read 14:02:36 on any
    // machine. tzset makes the C library take up the new value; the setting stays for the rest of
    // the process.
    setenv("TZ", "UTC", 1);
    tzset();
    state_.settings.report_title = "MY PICTURE BOARD";
    state_.settings.report_subtitle = "Pictures for everyone";
    state_.settings.line_style = LineStyle::ibm;
    state_.settings.colour_style = ColourStyle::ansi;
    // A fixed clock, since the heading's date and time are compared byte for byte.
    state_.clock = [] { return kClock; };
  }

  // The four pictures, stored in an order unlike any listing order, with the name index that the
  // duplicate scan leaves behind.
  void load_pictures() {
    PictureTable& table = state_.table;
    // The columns are name, bytes, date, width, height and colours, all as text. The date is
    // stored year first with its century and shown month first without it: 1999/12/31 becomes
    // 12/31/99.
    table.add({"PIC", "123456", "1999/12/31", "640", "480", "256"});
    table.add({"ZEBRA", "2000", "2000/01/15", "320", "200", "256"});
    table.add({"APPLE", "2345678", "1990/05/26", "800", "600", "16"});
    table.add({"MOON", "1234567", "1990/05/26", "320", "512", "256"});
    // The table is closed once after the last add; the report phase then counts and walks it as
    // often as a test asks.
    table.close();
  }

  // Can be called again on the same state: each call opens the report files anew and replaces
  // their content, while the screen carries on below the lines of the call before.
  void write_style(int style) {
    state_.settings.report_selection = style;
    write_reports(state_);
  }

  // Rows count from 1, and the text comes without its trailing blanks, so an untouched row is an
  // empty string.
  std::string row(int r) const { return console_.screen().row_text(r); }

  // The order of these members matters: current_ needs the path of scratch_, and state_ needs the
  // console, which must be there before it and outlast it.
  ScratchDir scratch_;
  CurrentFolder current_{scratch_.path()};
  Console console_;
  RunState state_{console_};
};

// Style 1 is run twice on one table, first with the codes the state starts with, then with
// PCBoard's.
TEST_F(ReportPhaseTest, SummaryStyleWritesHeadingSummaryAndListingInBothColourForms) {
  load_pictures();
  const std::vector<Line> expected =
      joined(heading_and_summary(), listing({"APPLE", "MOON", "PIC", "ZEBRA"}));

  write_style(1);
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(expected, kAnsi));

  // The phase writes its colours from the state's codes, so these are replaced directly; the
  // colour style setting is turned into codes in an earlier phase. The names hold no @, so PIXTAL
  // must come out the same in both runs.
  state_.colour_codes = ColourCodes::pcb();
  write_style(1);
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(expected, kPcb));
}

// A negative style walks its index backward, so pictures of equal date change places too: APPLE
// and MOON share 05/26/90, and style 2 lists APPLE first where -2 lists MOON first. The colours
// count the lines written, so the first line is bright white from this end as well.
TEST_F(ReportPhaseTest, DescendingDateStyleListsNewestFirstAndStartsInBrightWhite) {
  load_pictures();
  state_.settings.line_style = LineStyle::ascii;
  write_style(-2);
  const std::vector<Line> expected =
      joined(heading_and_summary(kAsciiRule), listing({"ZEBRA", "PIC", "MOON", "APPLE"}));
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(expected, kAnsi));
}

TEST_F(ReportPhaseTest, EachStyleListsInTheOrderOfItsIndex) {
  struct Case {
    int style;
    std::vector<std::string> order;
  };
  // APPLE and MOON have the same date, so styles 2 and 3 differ only in what decides between equal
  // dates: the name puts APPLE first in style 2, while MOON comes first in style 3.
  const Case cases[] = {
      {1, {"APPLE", "MOON", "PIC", "ZEBRA"}},
      {-1, {"ZEBRA", "PIC", "MOON", "APPLE"}},
      // Dates compare with their century: 01/15/00 comes after 12/31/99.
      {2, {"APPLE", "MOON", "PIC", "ZEBRA"}},
      {3, {"MOON", "APPLE", "PIC", "ZEBRA"}},
      {-22, {"ZEBRA", "PIC", "APPLE", "MOON"}},
      {8, {"ZEBRA", "PIC", "MOON", "APPLE"}},
      {11, {"ZEBRA", "PIC", "MOON", "APPLE"}},
      // Width first: the 320-wide pictures before the 640-wide one, whatever their height.
      {12, {"ZEBRA", "MOON", "PIC", "APPLE"}},
      {-29, {"APPLE", "PIC", "MOON", "ZEBRA"}},
      {14, {"ZEBRA", "MOON", "PIC", "APPLE"}},
      {1, {"APPLE", "MOON", "PIC", "ZEBRA"}},  // the name index again, after others deleted it
  };
  // Loaded once for all cases: every style must find its order in the table as the styles before
  // it left it.
  load_pictures();
  for (const Case& c : cases) {
    // Names the style in a failure message, since all cases share the same check.
    SCOPED_TRACE("style " + std::to_string(c.style));
    write_style(c.style);
    std::vector<Line> expected = listing(c.order);
    // Up to 16, whatever the sign, a style has heading and summary in front of its listing. Above
    // 16 it has the listing alone, so -22 and -29 are compared without them.
    if (std::abs(c.style) <= 16) expected = joined(heading_and_summary(), expected);
    EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  }
}

// Style 16 has no index in the style table, so no listing order comes of it, and its screen line
// ends after the name with no word for a direction.
TEST_F(ReportPhaseTest, SummaryOnlyStyleHasNoListingAndNoDirection) {
  load_pictures();
  write_style(16);
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(heading_and_summary()));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(heading_and_summary(), kAnsi));

  EXPECT_EQ(row(1), "Report Style Selected: Summary Only, No Files");
  EXPECT_EQ(row(2), "");
  // DONE starts in column 70, where the running count stood: the label takes 28 columns and 41
  // blanks follow. The blanks that DONE writes after itself to cover the count are not part of the
  // row's text.
  EXPECT_EQ(row(3), "Analyzing GIF database line:" + std::string(41, ' ') + "DONE");
  // Each pass starts with a line end of its own, and so does the closing message, which leaves an
  // empty row between them.
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "Created Report Files PIXTAL and PIXTALG");
  EXPECT_EQ(row(6), "");

  // -16 is made 16 before the phase; should it come here, it is still the summary only.
  write_style(-16);
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(heading_and_summary()));
  // The first run left the cursor at row 6, so the second run's style line lands there.
  EXPECT_EQ(row(6), "Report Style Selected: Summary Only, No Files");
}

// A full disk lets the file be opened and refuses the data, so the error appears only when text is
// written out or the file is closed. It must still end the phase as a fault, not leave a short
// report behind in silence.
TEST_F(ReportPhaseTest, ReportFileThatCannotBeWrittenIsAFault) {
  // On Linux every write to this device fails as if the disk were full; where it is missing there
  // is nothing to test with.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  load_pictures();
  // The link stands where the phase opens its colour file, so opening it reaches the device.
  std::filesystem::create_symlink("/dev/full", scratch_.at("PIXTALG"));
  EXPECT_THROW(write_style(1), Fault);
}

TEST_F(ReportPhaseTest, StyleOutsideTheTableIsAFaultBeforeAnyFile) {
  load_pictures();
  // The style table has rows 0 to 31, so 32 is the first number beyond it. The sign is dropped
  // before the check, which makes -32 fail too.
  EXPECT_THROW(write_style(32), Fault);
  EXPECT_THROW(write_style(-32), Fault);
  // The check stands before the files are opened, so a bad style cannot empty the reports of an
  // earlier run.
  EXPECT_FALSE(scratch_.exists("PIXTAL"));
  EXPECT_FALSE(scratch_.exists("PIXTALG"));
}

// Above 16 no statistics are gathered: the first byte of the colour file is already the first
// listing line's code, with no heading or rule before it.
TEST_F(ReportPhaseTest, ListingOnlyStyleHoldsNothingButListingLines) {
  load_pictures();
  write_style(17);
  const std::vector<Line> expected = listing({"APPLE", "MOON", "PIC", "ZEBRA"});
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(expected, kAnsi));

  EXPECT_EQ(row(1), "Report Style Selected: No Summary + Filename Sort Ascending");
  EXPECT_EQ(row(2), "");
  // With no statistics pass the listing pass takes row 3. Its label is 27 columns wide, one less
  // than that of the other pass, so 42 blanks bring DONE to the same column 70.
  EXPECT_EQ(row(3), "Creating File Listing Line:" + std::string(42, ' ') + "DONE");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "Created Report Files PIXTAL and PIXTALG");
}

// With a single record both walks write the same line, and as line number 1 it is odd and so
// bright white both times.
TEST_F(ReportPhaseTest, OnePictureIsOneBrightWhiteLineInEitherDirection) {
  PictureTable& table = state_.table;
  table.add({"PIC", "123456", "1999/12/31", "640", "480", "256"});
  table.close();
  for (int style : {23, -23}) {
    write_style(style);
    EXPECT_EQ(scratch_.read("PIXTALG"), "\x1b[0;1;37m" + kListingLines.at("PIC") + "\r\n");
  }
}

TEST_F(ReportPhaseTest, SizesAreShownAsTheirValueWhateverTheirColumnHolds) {
  PictureTable& table = state_.table;
  // Digits as stored, leading zeros, more than 15 digits (summed as VAL sums them), a decimal
  // point, a blank among the digits.
  table.add({"A", "1234567", "1999/12/31", "640", "480", "256"});
  // Up to 15 digits are grouped as text without going through a number, so leading zeros have to
  // be dropped there: 0000000600 is shown as 600.
  table.add({"B", "0000000600", "1999/12/31", "640", "480", "256"});
  // With 18 digits the column goes by its value as a double, and doubles of this size are 16
  // apart. The digits are added one after the other with a rounding each time, which gives 345,696
  // at the end; a conversion that rounds once would give 345,680. The number is wider than its
  // field, so it pushes the rest of its line to the right and is not cut.
  table.add({"C", "123456789012345678", "1999/12/31", "640", "480", "256"});
  // A half is rounded up: 12.5 shows as 13, where rounding to even would give 12.
  table.add({"D", "12.5", "1999/12/31", "640", "480", "256"});
  // The last digit is kept even when it is a zero, so an empty file shows 0 and not a blank field.
  table.add({"E", "0", "1999/12/31", "640", "480", "256"});
  // The blank is passed over and the digits on both sides of it make one number, 12.
  table.add({"F", "1 2", "1999/12/31", "640", "480", "256"});
  table.close();
  write_style(17);
  EXPECT_EQ(scratch_.read("PIXTAL"),
            "A        GIF    1,234,567  12/31/99  [640x480x256]\r\n"
            "B        GIF          600  12/31/99  [640x480x256]\r\n"
            "C        GIF  123,456,789,012,345,696  12/31/99  [640x480x256]\r\n"
            "D        GIF           13  12/31/99  [640x480x256]\r\n"
            "E        GIF            0  12/31/99  [640x480x256]\r\n"
            "F        GIF           12  12/31/99  [640x480x256]\r\n");
}

// PCBoard would read @X8F as a colour and @CLS@ as a command. A code right after each @ breaks the
// pattern, so the caller sees the name itself.
TEST_F(ReportPhaseTest, NamesWithAnAtSignAreShownAsText) {
  PictureTable& table = state_.table;
  table.add({"@X8F", "1000", "1999/12/31", "640", "480", "256"});
  table.add({"@CLS@", "2000", "1999/12/31", "640", "480", "256"});
  table.add({"PLAIN", "3000", "1999/12/31", "640", "480", "256"});
  // Eight @ are the longest case: eight codes go in, yet only one blank follows, because the name
  // is filled to nine columns before the codes are added.
  table.add({"@@@@@@@@", "4000", "1999/12/31", "640", "480", "256"});
  table.close();
  // Each @ is followed by the line's own colour code, which takes no column: the columns after
  // the name stand where they stand for any other name. "@" sorts before the letters.
  const std::string plain =
      "@@X0F@@X0F@@X0F@@X0F@@X0F@@X0F@@X0F@@X0F GIF        4,000  12/31/99  [640x480x256]\r\n"
      "@@X0CCLS@@X0C    GIF        2,000  12/31/99  [640x480x256]\r\n"
      "@@X0FX8F     GIF        1,000  12/31/99  [640x480x256]\r\n"
      "PLAIN    GIF        3,000  12/31/99  [640x480x256]\r\n";
  // PIXTAL is compared with the same text both times: after an @ it carries PCBoard's code even
  // when the colour file is in ANSI.
  for (bool pcb : {false, true}) {
    state_.colour_codes = pcb ? ColourCodes::pcb() : ColourCodes::ansi();
    write_style(17);
    EXPECT_EQ(scratch_.read("PIXTAL"), plain);
    const std::map<int, std::string>& codes = pcb ? kPcb : kAnsi;
    const std::string white = codes.at(15), red = codes.at(12);
    // One code for each @; the line has one more at its very front, nine in all.
    std::string eight_at;
    for (int i = 0; i < 8; ++i) eight_at += "@" + white;
    // The codes in a name repeat the colour of its own line, so the second line, @CLS@, has light
    // red in all three places and the text after the name keeps its colour. PLAIN has no @ and
    // gets only the code in front.
    EXPECT_EQ(scratch_.read("PIXTALG"),
              white + eight_at + " GIF        4,000  12/31/99  [640x480x256]\r\n" + red + "@" +
                  red + "CLS@" + red + "    GIF        2,000  12/31/99  [640x480x256]\r\n" + white +
                  "@" + white + "X8F     GIF        1,000  12/31/99  [640x480x256]\r\n" + red +
                  "PLAIN    GIF        3,000  12/31/99  [640x480x256]\r\n");
  }
}

// A style up to 16 that also has an index makes two passes: the statistics on row 3, then the
// listing on row 5.
TEST_F(ReportPhaseTest, ScreenShowsStyleBothPassesAndTheCreatedLine) {
  load_pictures();
  write_style(-6);
  EXPECT_EQ(row(1),
            "Report Style Selected: Summary + Date/Horizontal/Vertical/Name Sort Descending");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Analyzing GIF database line:" + std::string(41, ' ') + "DONE");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "Creating File Listing Line:" + std::string(42, ' ') + "DONE");
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(7), "Created Report Files PIXTAL and PIXTALG");
  // The closing message ends its line, so the cursor waits at the start of the row below it.
  EXPECT_EQ(console_.row(), 8);
  EXPECT_EQ(console_.column(), 1);
}

// Nothing is loaded here. With no pictures the style's summary and listing both give way to one
// page, which keeps the usual heading.
TEST_F(ReportPhaseTest, EmptyTableGivesTheNoPicturesPage) {
  write_style(1);
  const std::vector<Line> expected =
      joined(heading(kIbmRule),
             {
                 {kNoCode, ""},
                 {10, "            NO GIF FILES ARE CURRENTLY AVAILABLE FOR THIS REPORT"},
                 {kNoCode, ""},
                 {15, kIbmRule},
             });
  EXPECT_EQ(scratch_.read("PIXTAL"), plain_file(expected));
  EXPECT_EQ(scratch_.read("PIXTALG"), colour_file(expected, kAnsi));
  EXPECT_EQ(row(1), "Report Style Selected: Summary + Filename Sort Ascending");
  EXPECT_EQ(row(2), "");
  // Neither pass runs for an empty table, so the closing message follows the style line after one
  // empty row.
  EXPECT_EQ(row(3), "Created Report Files PIXTAL and PIXTALG");
}

// The summary-only style gets no page for an empty table. The files are still opened and closed,
// which removes the old text, and the closing message appears as usual.
TEST_F(ReportPhaseTest, EmptyTableWithSummaryOnlyStyleLeavesBothFilesEmpty) {
  scratch_.write("PIXTAL", "old report\r\n");
  scratch_.write("PIXTALG", "old report\r\n");
  write_style(16);
  EXPECT_EQ(scratch_.read("PIXTAL"), "");
  EXPECT_EQ(scratch_.read("PIXTALG"), "");
  EXPECT_EQ(row(3), "Created Report Files PIXTAL and PIXTALG");
}

// Style 0 returns right after its name is shown, before the report files are opened.
TEST_F(ReportPhaseTest, NoReportStyleLeavesTheLineOpenAndTouchesNoFile) {
  load_pictures();
  write_style(0);
  EXPECT_FALSE(scratch_.exists("PIXTAL"));
  EXPECT_FALSE(scratch_.exists("PIXTALG"));
  EXPECT_EQ(row(1), "Report Style Selected: No Report Selected");
  EXPECT_EQ(console_.row(), 1);
  // The text is 23 + 18 = 41 characters long and its line is not ended, so the cursor stands in
  // column 42. The run's main line ends it later for this style.
  EXPECT_EQ(console_.column(), 42);

  // Opening would empty these files, so their unchanged text shows that the phase never opened
  // them.
  scratch_.write("PIXTAL", "earlier run\r\n");
  scratch_.write("PIXTALG", "earlier run in colour\r\n");
  write_style(0);
  EXPECT_EQ(scratch_.read("PIXTAL"), "earlier run\r\n");
  EXPECT_EQ(scratch_.read("PIXTALG"), "earlier run in colour\r\n");
}

}  // namespace
