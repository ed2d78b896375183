// pixtal's date orders over every style that sorts by date, in both directions: years 80 to 99
// are the 1900s, 00 to 79 the 2000s, and the report still shows MM/DD/YY.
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

// One screen size, so every style's order comes from the date; names and sizes ascend together
// and so cannot give the date order.
const std::vector<Picture> kPictures = {
    {"PICS/A.GIF", 640, 480, 256, 600, 2024, 6, 1},
    {"PICS/B.GIF", 640, 480, 256, 700, 2000, 1, 15},
    {"PICS/C.GIF", 640, 480, 256, 800, 1999, 12, 31},
    {"PICS/D.GIF", 640, 480, 256, 900, 1993, 5, 1},
    {"PICS/E.GIF", 640, 480, 256, 1000, 1980, 1, 1},
    {"PICS/F.GIF", 640, 480, 256, 1100, 2079, 12, 31},
};

// The listing lines of the report, in their order.
std::vector<std::string> listing_lines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find("\r\n", start);
    std::string line = report.substr(start, end - start);
    if (line.size() > 12 && line.substr(9, 3) == "GIF") lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

TEST(DateOrder, EveryDateStyleInBothDirections) {
  ScratchDir board;
  for (const Picture& p : kPictures) testing_support::write_picture(board, p);
  board.write("DIR1", crlf_lines({dir_entry("A.GIF", 600, "06-01-24", "New")}));
  // Oldest first: 1980, 1993, 1999, 2000, 2024, 2079.
  const std::vector<std::string> ascending = {
      "E        GIF        1,000  01/01/80  [640x480x256]",
      "D        GIF          900  05/01/93  [640x480x256]",
      "C        GIF          800  12/31/99  [640x480x256]",
      "B        GIF          700  01/15/00  [640x480x256]",
      "A        GIF          600  06/01/24  [640x480x256]",
      "F        GIF        1,100  12/31/79  [640x480x256]",
  };
  const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  // Date, date and size, date and height..., then height or width first and the date after.
  for (int style : {2, 3, 4, 5, 6, 7, 10, 11, 14, 15}) {
    for (int form : {style, style + 16}) {
      for (int direction : {1, -1}) {
        const int s = form * direction;
        SCOPED_TRACE("style " + std::to_string(s));
        testing_support::write_configuration(board, s, {"PICS"}, {"DIR1"});
        RunResult r = testing_support::run_pixtal(board);
        ASSERT_EQ(r.status, 0) << r.output << r.errors;
        EXPECT_EQ(listing_lines(board.read("PIXTAL")), direction > 0 ? ascending : descending);
      }
    }
  }
}

}  // namespace
