// The report files' parts: statistics buckets and averages, the heading's centring and date, the
// summary's totals and the no-pictures page.
#include "reporter/report_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/current_folder.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// No loop index equals -1, so a case with this value requires every resolution count to be 0.
constexpr int kNone = -1;

// The cases sit on both sides of the range limits: widths 315 and 325 still match 320 x 200, while
// 314 and 326 do not. The colour and line cases do the same at limits such as 8 and 9, or 400 and
// 401, and zero values must land in the last bucket.
TEST(CountPictureTest, EachPictureLandsInOneBucketOfEachKind) {
  struct Case {
    double h, v, c;
    int colour_bucket;      // index into colour_counts
    int line_bucket;        // index into line_counts
    int resolution_bucket;  // index into resolution_counts, or kNone
  };
  // clang-format off
  const Case cases[] = {
      {320, 200, 256, 5, 0, 0},
      {320, 203, 256, 5, 0, 0},
      {318, 197, 256, 5, 0, 0},
      {326, 200, 256, 5, 0, kNone},
      {315, 195, 256, 5, 0, 0},
      {325, 205, 256, 5, 0, 0},
      {314, 200, 256, 5, 0, kNone},
      {320, 206, 256, 5, 0, kNone},
      {320, 240, 256, 5, 0, 1},
      {320, 400, 256, 5, 0, 2},
      {640, 400, 256, 5, 0, 3},
      {640, 480, 256, 5, 1, 4},
      {512, 512, 256, 5, 2, 5},
      {800, 600, 256, 5, 2, 6},
      {640, 480, 16, 1, 1, kNone},
      {640, 480, 255, 5, 1, kNone},
      {320, 200, 0, 6, 0, kNone},
      {320, 0, 256, 5, 3, kNone},
      {1024, 768, 256, 5, 3, kNone},
      {320, 200, 1, 0, 0, kNone},
      {320, 200, 8, 0, 0, kNone},
      {320, 200, 9, 1, 0, kNone},
      {320, 200, 32, 2, 0, kNone},
      {320, 200, 33, 3, 0, kNone},
      {320, 200, 64, 3, 0, kNone},
      {320, 200, 65, 4, 0, kNone},
      {320, 200, 128, 4, 0, kNone},
      {320, 200, 129, 5, 0, kNone},
      {320, 200, 257, 6, 0, kNone},
      {320, 1, 4, 0, 0, kNone},
      {320, 401, 4, 0, 1, kNone},
      {320, 500, 4, 0, 1, kNone},
      {320, 501, 4, 0, 2, kNone},
      {320, 600, 4, 0, 2, kNone},
      {320, 601, 4, 0, 3, kNone},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::ostringstream name;
    name << c.h << " x " << c.v << " x " << c.c;
    SCOPED_TRACE(name.str());
    // Fresh statistics for each case, so the expected counts are just 0 or 1 and nothing carries
    // over from the case before.
    ReportStats stats;
    count_picture(stats, c.h, c.v, c.c, 1000);
    // Every bucket is compared, not only the expected one, so a picture counted twice or in a
    // neighbouring bucket fails too.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(stats.colour_counts[i], i == c.colour_bucket ? 1 : 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stats.line_counts[i], i == c.line_bucket ? 1 : 0);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(stats.resolution_counts[i], i == c.resolution_bucket ? 1 : 0);
    }
    EXPECT_EQ(stats.total_bytes, 1000);
    EXPECT_EQ(stats.width_sum, c.h);
    EXPECT_EQ(stats.height_sum, c.v);
    EXPECT_EQ(stats.colour_sum, c.c);
  }
}

TEST(ColumnValueTest, ReadsDigitColumnsSoundly) {
  struct Case {
    const char* column;
    double value;
  };
  // Both ways of reading are covered. " 640", "0042" and "9999" are read digit by digit; the blank
  // and empty columns, " 12a", "abc" and "  -5" go through `basic_value`.
  const Case cases[] = {
      {" 640", 640},          {"   0", 0},          {"    ", 0},  {"", 0},
      {"12345678", 12345678}, {"  123456", 123456}, {" 12a", 12}, {"abc", 0},
      {"  -5", -5},           {"9999", 9999},       {"0042", 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(column_value(c.column), c.value) << '"' << c.column << '"';
  }
}

using testing_support::CurrentFolder;

// Splits at CR LF. The final line end adds no empty line, but blank lines inside the file are
// kept: "a\r\n\r\n" gives "a" and "". A last piece without a line end is still returned.
std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class ReportFilesTest : public ::testing::Test {
 protected:
  ReportFilesTest() {
    // The time zone belongs to the whole process, so it is set again for each test; a zone left
    // behind by the date test cannot shift the headings of a later one.
    setenv("TZ", "UTC", 1);
    tzset();
    state_.settings.report_title = "TITLE";
    state_.settings.report_subtitle = "Subtitle";
    state_.settings.line_style = LineStyle::ibm;
    state_.clock = [] { return std::time_t{643730556}; };  // 1990-05-26 14:02:36 UTC
  }

  // Call this only after close_report_files: until then the new text has not been put in place
  // under the name PIXTAL.
  std::vector<std::string> plain_lines() const { return lines_of(scratch_.read("PIXTAL")); }

  // The order of these members matters, since they are built from top to bottom: `current_` needs
  // the path of `scratch_`, and `state_` is built on `console_`.
  ScratchDir scratch_;
  CurrentFolder current_{scratch_.path()};
  Console console_;
  RunState state_{console_};
  ReportPair reports_;
};

TEST_F(ReportFilesTest, HeadingCentresRoundingDownAndNeverShiftsLeft) {
  struct Case {
    std::size_t length;
    std::size_t blanks;
  };
  // An odd remainder loses its half: 41 characters leave 39 columns and get 19 blanks, 39 leave 41
  // and get 20. From 79 on there are none, and an empty title still gives a line of 40 blanks.
  const Case cases[] = {{40, 20}, {41, 19}, {39, 20}, {79, 0}, {80, 0}, {81, 0}, {95, 0}, {0, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("title of " + std::to_string(c.length));
    const std::string title(c.length, 'T');
    state_.settings.report_title = title;
    // The reports are opened and closed for each case, so each pass reads a file holding one
    // heading only.
    open_report_files(reports_);
    write_heading(state_, reports_);
    close_report_files(reports_);
    const std::vector<std::string> lines = plain_lines();
    // An assertion that stops the test, because the next line indexes into the vector.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(c.blanks, ' ') + title);
  }
}

TEST_F(ReportFilesTest, HeadingShowsTheLocalDateAndTime) {
  struct Case {
    std::time_t clock;
    const char* zone;
    std::string line;
  };
  // The Created text is 30 characters long, so (80 - 30) / 2 = 25 blanks stand before it. EST5 is
  // five hours behind UTC, which takes 03:04 on January 2 back to 22:04 on January 1.
  const Case cases[] = {
      {643730556, "UTC", "                         Created 05-26-1990 at 14:02:36"},
      {1767323045, "UTC", "                         Created 01-02-2026 at 03:04:05"},
      // The same moment an hour and a day boundary away, in local time.
      {1767323045, "EST5", "                         Created 01-01-2026 at 22:04:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    setenv("TZ", c.zone, 1);
    // Makes the C library take up the changed TZ before the heading asks for the local time.
    tzset();
    // The clock refers to `c`, which is valid for this pass; the next pass sets a new clock before
    // any heading is written.
    state_.clock = [&c] { return c.clock; };
    open_report_files(reports_);
    write_heading(state_, reports_);
    close_report_files(reports_);
    const std::vector<std::string> lines = plain_lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], c.line);
  }
}

TEST_F(ReportFilesTest, TotalsHaveCommasAndAveragesAreRoundedDownWithout) {
  ReportStats stats;
  // The sums are 6401, 4804, 2320 and 1,000,000. Divided by 10 they give 640.1, 480.4, 232 and
  // 100000, so the average line shows 640x480x232.
  for (int i = 0; i < 9; ++i) count_picture(stats, 640, 480, 256, 100000);
  count_picture(stats, 641, 484, 16, 100000);
  // Set by hand, since count_picture leaves the number of pictures alone.
  stats.picture_count = 10;
  open_report_files(reports_);
  write_summary(state_, reports_, stats);
  close_report_files(reports_);
  const std::vector<std::string> lines = plain_lines();
  // The heading takes 6 lines, and the distributions 7, 4 and 7 rows; with the totals, titles,
  // blank lines, average and closing rule that makes 38. A new bucket or line shifts the indexes
  // below.
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[7],
            "     TOTAL VALID GIF FILES                                               10");
  EXPECT_EQ(lines[9],
            "     TOTAL VALID GIF BYTES:                                       1,000,000");
  EXPECT_EQ(lines[35], "                 AVERAGE GIF IS [640x480x232] and 100000 BYTES");
}

TEST_F(ReportFilesTest, AverageOfTwoWidthsIsRoundedDown) {
  ReportStats stats;
  // All three sums that differ end in a half: 640.5, 480.5 and 1001.5. The bytes are the telling
  // case, as printing 1001.5 without the floor would give 1002.
  count_picture(stats, 640, 480, 256, 1001);
  count_picture(stats, 641, 481, 256, 1002);
  stats.picture_count = 2;
  open_report_files(reports_);
  write_summary(state_, reports_, stats);
  close_report_files(reports_);
  const std::vector<std::string> lines = plain_lines();
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[35], "                  AVERAGE GIF IS [640x480x256] and 1001 BYTES");
}

TEST_F(ReportFilesTest, StatisticsPassVisitsEveryRecordWithItsProgressLine) {
  PictureTable& table = state_.table;
  table.add({"A", "1000", "1990/05/26", "640", "480", "256"});
  // Blank size and height columns count as 0: they add nothing to the sums, yet the picture is
  // still counted, in the last line bucket for its height and the last colour bucket for its 0
  // colours.
  table.add({"B", "", "1990/05/26", "641", "", "0"});
  table.add({"C", "24", "1990/05/26", "320", "200", "16"});
  // Puts the cursor at a known row, so that the blank line and the progress line are expected on
  // rows 2 and 3.
  console_.print_line("before");
  const ReportStats stats = collect_statistics(state_, 3);
  table.close();

  EXPECT_EQ(stats.picture_count, 3);
  EXPECT_EQ(stats.total_bytes, 1024);
  EXPECT_EQ(stats.width_sum, 1601);
  EXPECT_EQ(stats.height_sum, 680);
  EXPECT_EQ(stats.colour_sum, 272);
  EXPECT_EQ(stats.colour_counts[1], 1);
  EXPECT_EQ(stats.colour_counts[5], 1);
  EXPECT_EQ(stats.colour_counts[6], 1);
  EXPECT_EQ(stats.line_counts[0], 1);
  EXPECT_EQ(stats.line_counts[1], 1);
  EXPECT_EQ(stats.line_counts[3], 1);
  EXPECT_EQ(stats.resolution_counts[4], 1);

  const Screen& screen = console_.screen();
  EXPECT_EQ(screen.row_text(2), "");
  // The label has 28 characters and 41 blanks follow, which puts DONE at column 70. The expected
  // text stops at DONE, so the loop below checks the padding blanks cell by cell.
  EXPECT_EQ(screen.row_text(3), "Analyzing GIF database line:" + std::string(41, ' ') + "DONE");
  for (int column = 70; column < 79; ++column) {
    EXPECT_EQ(screen.cell(3, column).byte, std::string_view("DONE     ")[column - 70]);
  }
  EXPECT_EQ(console_.row(), 4);
  EXPECT_EQ(console_.column(), 1);
}

// The statistics follow the table: a name removed (the duplicate scan's) is taken back out.
TEST_F(ReportFilesTest, StatisticsLeaveOutTheRecordsRemoved) {
  PictureTable& table = state_.table;
  table.add({"A", "1000", "1990/05/26", "640", "480", "256"});
  table.add({"B", "7", "1990/05/26", "320", "200", "16"});
  table.add({"A", "24", "1990/05/26", "800", "600", "256"});
  table.add({"C", "10", "1990/05/26", "1024", "768", "4"});
  // Takes out both records named A, the first and the third, not just one of them.
  table.remove("A");
  // The count is read after the removal, because collect_statistics reports the number it is
  // given.
  const ReportStats stats = collect_statistics(state_, table.count());
  table.close();

  EXPECT_EQ(stats.picture_count, 2);
  // Only B and C are left: 7 + 10 bytes, widths 320 + 1024, heights 200 + 768 and colours 16 + 4.
  EXPECT_EQ(stats.total_bytes, 17);
  EXPECT_EQ(stats.width_sum, 1344);
  EXPECT_EQ(stats.height_sum, 968);
  EXPECT_EQ(stats.colour_sum, 20);
  EXPECT_EQ(stats.colour_counts, (std::array<double, 7>{1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stats.line_counts, (std::array<double, 4>{1, 0, 0, 1}));
  // The removed pictures had matched 640 x 480 and 800 x 600, so all zeros shows that their
  // resolution counts were taken back as well.
  EXPECT_EQ(stats.resolution_counts, (std::array<double, 7>{}));
}

TEST_F(ReportFilesTest, EmptyPageWithAsciiRulesAndPcbCodes) {
  state_.settings.line_style = LineStyle::ascii;
  state_.colour_codes = ColourCodes::pcb();
  open_report_files(reports_);
  write_empty_report(state_, reports_);
  close_report_files(reports_);
  const std::string rule =
      " ==============================================================================";
  // The plain file must be free of colour codes even though PCB codes are set.
  EXPECT_EQ(scratch_.read("PIXTAL"),
            testing_support::crlf_lines({
                "                                     TITLE",
                "",
                "                                    Subtitle",
                "",
                "                         Created 05-26-1990 at 14:02:36",
                rule,
                "",
                "            NO GIF FILES ARE CURRENTLY AVAILABLE FOR THIS REPORT",
                "",
                rule,
            }));
  // The code stands before the centring blanks, and blank lines carry none. The digits follow the
  // colour index: 11 is 0B, 12 is 0C, 9 is 09, 15 is 0F and 10 is 0A.
  EXPECT_EQ(scratch_.read("PIXTALG"),
            testing_support::crlf_lines({
                "@X0B                                     TITLE",
                "",
                "@X0C                                    Subtitle",
                "",
                "@X09                         Created 05-26-1990 at 14:02:36",
                "@X0F" + rule,
                "",
                "@X0A            NO GIF FILES ARE CURRENTLY AVAILABLE FOR THIS REPORT",
                "",
                "@X0F" + rule,
            }));
}

}  // namespace
