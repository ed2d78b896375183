// pixtal on pictures as callers upload them: version bytes that hold line breaks and terminal
// codes hide no picture of their folder, names with PCBoard's @ codes reach the reports as text,
// and an upload cut short is a damaged file, not a picture.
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

TEST(UploadedPictures, HostileVersionBytesHideNoPictureOfTheFolder) {
  ScratchDir board;
  const std::vector<Picture> pictures = {
      {"PICS/A.GIF", 640, 480, 256, 1000, 1995, 1, 1},
      {"PICS/B.GIF", 320, 200, 256, 1100, 1995, 1, 1, "\n\r\n"},
      {"PICS/C.GIF", 800, 600, 256, 1200, 1995, 1, 1, "\x1b]0"},
      {"PICS/D.GIF", 1024, 768, 256, 1300, 1995, 1, 1, "\x1b(\a"},
      {"PICS/E.GIF", 640, 400, 256, 1400, 1995, 1, 1},
  };
  std::vector<std::string> dir;
  for (const Picture& p : pictures) {
    testing_support::write_picture(board, p);
    dir.push_back(dir_entry(p.path.substr(5), p.size, "01-01-95", "Upload"));
  }
  board.write("DIR1", crlf_lines(dir));
  testing_support::write_configuration(board, 17, {"PICS"}, {"DIR1"});
  RunResult r = testing_support::run_pixtal(board);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(board.read("PIXTAL"), crlf_lines({
                                      "A        GIF        1,000  01/01/95  [640x480x256]",
                                      "B        GIF        1,100  01/01/95  [320x200x256]",
                                      "C        GIF        1,200  01/01/95  [800x600x256]",
                                      "D        GIF        1,300  01/01/95  [1024x768x256]",
                                      "E        GIF        1,400  01/01/95  [640x400x256]",
                                  }));
  const std::string tagged = board.read("DIR1");
  for (const char* tag :
       {"[640x480x256]", "[320x200x256]", "[800x600x256]", "[1024x768x256]", "[640x400x256]"})
    EXPECT_NE(tagged.find(tag), std::string::npos) << tag << "\n" << tagged;
  // No byte of a version reaches the sysop's screen or log raw.
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.output.find('\a'), std::string::npos);
}

// A picture whose upload broke off keeps its whole header, but not its trailer: it is listed in
// PIXTAL.BAD with the other damaged files, gets no tag (its entry keeps the one it has, as an
// off-line picture's does) and no report line; the whole copy is tagged and reported as ever.
TEST(UploadedPictures, AnUploadCutShortIsDamagedNotAPicture) {
  ScratchDir board;
  testing_support::write_picture(board, {"PICS/WHOLE.GIF", 640, 480, 256, 1000, 1995, 1, 1});
  testing_support::write_picture(board, {"PICS/CUT.GIF", 640, 480, 256, 1000, 1995, 1, 1});
  std::string cut = board.read("PICS/CUT.GIF");
  cut.back() = '\x2C';  // image data where the trailer should be
  board.write("PICS/CUT.GIF", cut + std::string(24, '\x1A'));
  const std::string cut_entry =
      dir_entry("CUT.GIF", 1024, "01-01-95", "Half a sunset [640x480x256]");
  board.write("DIR1", crlf_lines({dir_entry("WHOLE.GIF", 1000, "01-01-95", "Sunset"), cut_entry}));
  testing_support::write_configuration(board, 17, {"PICS"}, {"DIR1"});
  RunResult r = testing_support::run_pixtal(board);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(board.read("PIXTAL.BAD"), "CUT      GIF\r\n");
  EXPECT_EQ(board.read("PIXTAL"),
            crlf_lines({"WHOLE    GIF        1,000  01/01/95  [640x480x256]"}));
  EXPECT_EQ(
      board.read("DIR1"),
      crlf_lines({"WHOLE.GIF        1000  01-01-95  Sunset                          [640x480x256]",
                  cut_entry}));
  EXPECT_NE(r.output.find("corrupted GIF files"), std::string::npos) << r.output;
}

TEST(UploadedPictures, NamesWithPcboardCodesAreShownAsText) {
  for (const char* style : {"PCB", "ANSI"}) {
    SCOPED_TRACE(style);
    ScratchDir board;
    testing_support::write_picture(board, {"PICS/@X8F.GIF", 640, 480, 256, 1000, 1995, 1, 1});
    testing_support::write_picture(board, {"PICS/@CLS@.GIF", 320, 200, 256, 2000, 1995, 1, 1});
    testing_support::write_picture(board, {"PICS/SUN.GIF", 800, 600, 256, 3000, 1995, 1, 1});
    board.write("DIR1", crlf_lines({dir_entry("SUN.GIF", 3000, "01-01-95", "Sunset")}));
    testing_support::write_configuration(board, 17, {"PICS"}, {"DIR1"}, style);
    RunResult r = testing_support::run_pixtal(board);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    // Each @ is followed by the line's own colour code: it takes no column, and PCBoard finds
    // neither "@X" and two digits nor a macro between two @.
    EXPECT_EQ(board.read("PIXTAL"),
              crlf_lines({
                  "@@X0FCLS@@X0F    GIF        2,000  01/01/95  [320x200x256]",
                  "@@X0CX8F     GIF        1,000  01/01/95  [640x480x256]",
                  "SUN      GIF        3,000  01/01/95  [800x600x256]",
              }));
    const std::string white = std::string(style) == "PCB" ? "@X0F" : "\x1b[0;1;37m";
    const std::string red = std::string(style) == "PCB" ? "@X0C" : "\x1b[0;1;31m";
    EXPECT_EQ(board.read("PIXTALG"),
              white + "@" + white + "CLS@" + white +
                  "    GIF        2,000  01/01/95  [320x200x256]\r\n" + red + "@" + red +
                  "X8F     GIF        1,000  01/01/95  [640x480x256]\r\n" + white +
                  "SUN      GIF        3,000  01/01/95  [800x600x256]\r\n");
  }
}

}  // namespace
