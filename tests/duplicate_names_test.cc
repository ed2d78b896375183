// pixtal on a board where one picture name stands in several folders: every copy is listed in
// PIXTAL.DUP, none is tagged or reported, and the caution is shown.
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

// Builds a fresh board for each of three cases, runs pixtal on it once and compares the files it
// leaves. The copies of CD.GIF differ in size, date and resolution, so each line expected in
// PIXTAL.DUP points to one copy. SUN.GIF stands in one folder only and is the control: it must
// still be tagged and reported while CD.GIF is not.
TEST(DuplicateNames, EveryCopyIsListedAndNoneTagged) {
  const struct {
    const char* what;
    std::vector<Picture> copies;
    // Lines of PIXTAL.DUP in the order of the folders. With three copies the first one comes again
    // at the end (sizes 1000, 1100, 1200, 1000); two or four copies are listed once each.
    std::vector<std::string> listed;
  } cases[] = {
      {"three copies",
       {{"A/CD.GIF", 800, 600, 256, 1000, 1995, 1, 1},
        {"B/CD.GIF", 320, 200, 256, 1100, 1995, 1, 2},
        {"C/CD.GIF", 640, 400, 256, 1200, 1995, 1, 3}},
       {"CD       GIF       1000  01/01/95  [800x600x256]",
        "CD       GIF       1100  01/02/95  [320x200x256]",
        "CD       GIF       1200  01/03/95  [640x400x256]",
        "CD       GIF       1000  01/01/95  [800x600x256]"}},
      {"two copies",
       {{"A/CD.GIF", 800, 600, 256, 1000, 1995, 1, 1},
        {"C/CD.GIF", 640, 400, 256, 1200, 1995, 1, 3}},
       {"CD       GIF       1000  01/01/95  [800x600x256]",
        "CD       GIF       1200  01/03/95  [640x400x256]"}},
      {"four copies",
       {{"A/CD.GIF", 800, 600, 256, 1000, 1995, 1, 1},
        {"B/CD.GIF", 320, 200, 256, 1100, 1995, 1, 2},
        {"C/CD.GIF", 640, 400, 256, 1200, 1995, 1, 3},
        {"D/CD.GIF", 640, 480, 256, 1300, 1995, 1, 4}},
       {"CD       GIF       1000  01/01/95  [800x600x256]",
        "CD       GIF       1100  01/02/95  [320x200x256]",
        "CD       GIF       1200  01/03/95  [640x400x256]",
        "CD       GIF       1300  01/04/95  [640x480x256]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir board;
    for (const Picture& p : c.copies) testing_support::write_picture(board, p);
    testing_support::write_picture(board, {"A/SUN.GIF", 640, 480, 256, 5000, 1995, 2, 1});
    for (const char* folder : {"A", "B", "C", "D"}) board.make_dir(folder);  // some hold no copy
    // The CD.GIF entries carry the size and date of the copies in A and C, which every case has,
    // so a mismatch with the picture cannot be what keeps them untagged.
    const std::vector<std::string> dir_a = {dir_entry("CD.GIF", 1000, "01-01-95", "Area A"),
                                            dir_entry("SUN.GIF", 5000, "02-01-95", "Sunset")};
    const std::vector<std::string> dir_c = {dir_entry("CD.GIF", 1200, "01-03-95", "Area C")};
    board.write("DIRA", crlf_lines(dir_a));
    board.write("DIRC", crlf_lines(dir_c));
    testing_support::write_configuration(board, 17, {"A", "B", "C", "D"}, {"DIRA", "DIRC"});
    RunResult r = testing_support::run_pixtal(board);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_EQ(board.read("PIXTAL.DUP"), crlf_lines(c.listed));
    // No entry of the name is tagged; the other picture is.
    EXPECT_EQ(board.read("DIRC"), crlf_lines(dir_c));
    const std::string a = board.read("DIRA");
    // The line end is part of the comparison, so a tag appended to the CD.GIF line fails here.
    EXPECT_TRUE(a.starts_with(dir_a[0] + "\r\n")) << a;
    EXPECT_NE(a.find("[640x480x256]"), std::string::npos) << a;
    // The whole report is compared, so a line for any copy of CD.GIF would fail.
    EXPECT_EQ(board.read("PIXTAL"),
              crlf_lines({"SUN      GIF        5,000  02/01/95  [640x480x256]"}));
    EXPECT_NE(r.output.find("duplicate"), std::string::npos) << r.output;
  }
}

}  // namespace
