// pixtal on a board of pictures whose values pass the old four-digit and eight-digit columns:
// sides of five digits, sizes of nine, every value whole in the reports, their sort orders and
// statistics, PIXTAL.DUP and the DIR file's tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::dir_entry;
using testing_support::Picture;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::text_lines;

// Compares whole lines, so a figure that is right but shifted by a column fails as well.
bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : text_lines(text))
    if (l == line) return true;
  return false;
}

// Path, width, height, colours, size in bytes, then year, month and day. The values lie on both
// sides of the old limits: 9999 and 10000 for a side, 99,999,999 and 123,456,789 for a size.
// TWIN.GIF is in two folders on purpose, which makes it a duplicate.
const std::vector<Picture> kPictures = {
    {"PICS/WIDE.GIF", 10000, 4, 4, 600, 1999, 12, 31},
    {"PICS/HUGE.GIF", 65535, 65535, 256, 123456789, 2024, 6, 1},
    {"PICS/SMALL.GIF", 640, 480, 256, 1000, 1990, 5, 26},
    {"PICS/NEARLY.GIF", 9999, 9999, 16, 99999999, 2000, 1, 15},
    {"OTHER/TWIN.GIF", 10000, 10000, 2, 700, 1995, 3, 4},
    {"MORE/TWIN.GIF", 320, 200, 256, 800, 1995, 3, 5},
};

// Each test gets a fresh board with all six pictures and a DIR file still without tags. A test
// then calls run() with a report style and reads the resulting files from the board.
class WholeValues : public ::testing::Test {
 protected:
  WholeValues() {
    for (const Picture& p : kPictures) testing_support::write_picture(board, p);
    board.write("DIR1", crlf_lines({
                            dir_entry("WIDE.GIF", 600, "12-31-99", "A wide strip"),
                            dir_entry("HUGE.GIF", 123456789, "06-01-24", "The largest screen"),
                            dir_entry("SMALL.GIF", 1000, "05-26-90", "VGA"),
                            dir_entry("NEARLY.GIF", 99999999, "01-15-00", "Just under"),
                            dir_entry("TWIN.GIF", 700, "03-04-95", "One of two"),
                        }));
  }

  // Writes the configuration anew for the style, so a test may call it repeatedly. The board is
  // kept between calls, and DIR1 with whatever the run before made of it.
  RunResult run(int style) {
    testing_support::write_configuration(board, style, {"PICS", "OTHER", "MORE"}, {"DIR1"});
    return testing_support::run_pixtal(board);
  }

  ScratchDir board;
};

TEST_F(WholeValues, ReportListsEveryValueWholeAndCountsIt) {
  RunResult r = run(1);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::string report = board.read("PIXTAL");
  // The listing by name: a size of nine digits fills the size column, five-digit sides widen the
  // tag; the date keeps its MM/DD/YY.
  const std::string listing = crlf_lines({
      "HUGE     GIF  123,456,789  06/01/24  [65535x65535x256]",
      "NEARLY   GIF   99,999,999  01/15/00  [9999x9999x16]",
      "SMALL    GIF        1,000  05/26/90  [640x480x256]",
      "WIDE     GIF          600  12/31/99  [10000x4x4]",
  });
  // Stops the test if the report is too short; the subtraction in the next line would otherwise
  // wrap round and substr() throw.
  ASSERT_GE(report.size(), listing.size());
  // In this style the statistics come before the listing, so the listing is compared with the end
  // of the report.
  EXPECT_EQ(report.substr(report.size() - listing.size()), listing) << report;
  // Four of the six files: neither TWIN.GIF counts, here or in the figures below.
  EXPECT_TRUE(has_line(
      report, "     TOTAL VALID GIF FILES                                                4"));
  // 600 + 123,456,789 + 1,000 + 99,999,999 = 223,458,388.
  EXPECT_TRUE(has_line(
      report, "     TOTAL VALID GIF BYTES:                                     223,458,388"));
  // The one with 4 colours, WIDE; the TWIN of 2 colours would make it two.
  EXPECT_TRUE(has_line(
      report, "            8- Color GIFs:                                                1"));
  EXPECT_TRUE(has_line(
      report, "            16 Color GIFs:                                                1"));
  EXPECT_TRUE(has_line(
      report, "           256 Color GIFs:                                                2"));
  // WIDE with its 4 lines. SMALL with 480 falls between this group and the one over 600, which
  // holds HUGE and NEARLY.
  EXPECT_TRUE(has_line(
      report, "             1-400 Lines:                                                 1"));
  EXPECT_TRUE(has_line(
      report, "          Over 600 Lines:                                                 2"));
  // Averages over the four files, fractions dropped: widths 86174 / 4 = 21543.5, heights 76018 / 4
  // = 19004.5, colours 532 / 4 = 133, bytes 223,458,388 / 4 = 55,864,597.
  EXPECT_TRUE(has_line(report, "              AVERAGE GIF IS [21543x19004x133] and 55864597 BYTES"))
      << report;
}

TEST_F(WholeValues, SortOrdersGoByWholeValues) {
  // A negative style turns the order round. The widths 640, 9999, 10000, 65535 come out in this
  // order only when compared as numbers: as text, 10000 would lead. The dates need the whole year:
  // by two digits, 2000 and 2024 would come before 1990.
  const struct {
    int style;
    std::vector<std::string> names;
  } cases[] = {
      {28, {"SMALL", "NEARLY", "WIDE", "HUGE"}},  // width, height, name
      {-28, {"HUGE", "WIDE", "NEARLY", "SMALL"}},
      {24, {"WIDE", "SMALL", "NEARLY", "HUGE"}},   // height, name
      {25, {"WIDE", "SMALL", "NEARLY", "HUGE"}},   // height, size
      {19, {"SMALL", "WIDE", "NEARLY", "HUGE"}},   // date, size
      {-29, {"HUGE", "WIDE", "NEARLY", "SMALL"}},  // width, height, size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    RunResult r = run(c.style);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    std::vector<std::string> names;
    // The name is what stands before the first blank. Every line of the report is taken, so a
    // heading or a line of statistics in one of these styles would fail the comparison.
    for (const auto& line : text_lines(board.read("PIXTAL")))
      names.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(WholeValues, DuplicateListAndTagsHoldWholeValues) {
  RunResult r = run(17);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Both copies are listed, each with its own size, date and tag, although they differ in all
  // three; the shared name is enough.
  EXPECT_EQ(board.read("PIXTAL.DUP"), crlf_lines({
                                          "TWIN     GIF        700  03/04/95  [10000x10000x2]",
                                          "TWIN     GIF        800  03/05/95  [320x200x256]",
                                      }));
  const std::vector<std::string> dir = text_lines(board.read("DIR1"));
  ASSERT_EQ(dir.size(), 5u) << board.read("DIR1");
  // In the order of the entries in DIR1, not sorted by name as the report is.
  const char* tags[] = {"[10000x4x4]", "[65535x65535x256]", "[640x480x256]", "[9999x9999x16]"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(dir[i].ends_with(tags[i])) << dir[i];
    // The tag ends in column 78 whatever its length, so a longer one such as [65535x65535x256]
    // starts further left.
    EXPECT_EQ(dir[i].size(), 78u) << dir[i];
  }
  // The entry of a duplicated name stays without a tag, though its size and date are those of the
  // copy in OTHER.
  EXPECT_EQ(dir[4], dir_entry("TWIN.GIF", 700, "03-04-95", "One of two"));
}

}  // namespace
