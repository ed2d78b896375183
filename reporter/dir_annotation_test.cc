// The DIR annotation on small DIR files: the tags and their placement byte for byte, the DIR file
// list, the faults that leave a DIR file as it was, and the progress lines on the screen.
#include "reporter/dir_annotation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fault.h"
#include "reporter/dir_annotation_testing.h"
#include "tests/support/scratch.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::line_of;
using annotation_testing::Picture;
using testing_support::crlf_lines;

const std::string kTag = "[640x480x256]";
const std::vector<Picture> kPic = {{"PIC", "640", "480", "256"}};

std::string entry_of(std::size_t n) {
  return line_of("PIC.GIF     123456  05-26-90  Sunset ", n);
}
std::string continuation_of(std::size_t n) {
  return line_of(blanks(31) + "| over the sea ", n);
}

TEST(IsGifEntryLine, FollowsTheFileNameField) {
  struct Case {
    const char* line;
    bool entry;
  } cases[] = {
      {"PIC.GIF     123456  05-26-90  Sunset", true},
      {"PIC.GIF", true},
      {"ABCDEFGH.GIF    1234", true},   // ".GIF" in columns 9 to 12
      {"ABCDEFGHI.GIF   1234", false},  // ".GIF" reaches column 13
      {"*.GIF FILES:", true},
      {"PIC.GIFX", true},
      {"\tPIC.GIF", true},  // a tab is not a blank
      {" PIC.GIF", false},
      {"pic.gif     123456", false},
      {"PIC.gif     123456", false},
      {"PIC.GIF     123456  05-26-90  a | b", false},
      {"PIC.ZIP     123456  05-26-90  a .GIF", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_gif_entry_line(c.line), c.entry) << c.line;
}

struct AnnotationCase {
  const char* name;
  std::string input;
  std::vector<Picture> pictures;
  int bar_column;
  std::string expected;
  std::string list = "DIR1\r\n";
};

// DIR2 is never named before the end of the list; it must stay as it is.
const std::string kDir2 = crlf_lines({"Pictures", entry_of(50)});

std::vector<AnnotationCase> annotation_cases() {
  return {
      {"44 bytes is empty", entry_of(42) + "\r\n", kPic, 32, entry_of(42) + "\r\n"},
      {"45 bytes is annotated", entry_of(43) + "\r\n", kPic, 32,
       entry_of(43) + blanks(22) + kTag + "\r\n"},
      {"entry line of 50 gets the tag in columns 66 to 78", crlf_lines({entry_of(50)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag})},
      {"entry line of 64 gets one blank before the tag", crlf_lines({entry_of(64)}), kPic, 32,
       crlf_lines({entry_of(64) + " " + kTag})},
      {"entry line of 65 gets a tag line", crlf_lines({entry_of(65)}), kPic, 32,
       crlf_lines({entry_of(65), blanks(31) + "|" + blanks(33) + kTag})},
      {"entry line of 77 gets a tag line", crlf_lines({entry_of(77)}), kPic, 32,
       crlf_lines({entry_of(77), blanks(31) + "|" + blanks(33) + kTag})},
      {"entry line of 78 without a tag gets a tag line", crlf_lines({entry_of(78)}), kPic, 32,
       crlf_lines({entry_of(78), blanks(31) + "|" + blanks(33) + kTag})},
      {"last continuation line of 64", crlf_lines({entry_of(40), continuation_of(64)}), kPic, 32,
       crlf_lines({entry_of(40), continuation_of(64) + " " + kTag})},
      {"last continuation line of 65",
       crlf_lines({entry_of(40), continuation_of(70), continuation_of(65)}), kPic, 32,
       crlf_lines({entry_of(40), continuation_of(70), continuation_of(65),
                   blanks(31) + "|" + blanks(33) + kTag})},
      {"tag line with bar column 1", crlf_lines({entry_of(65)}), kPic, 1,
       crlf_lines({entry_of(65), "|" + blanks(64) + kTag})},
      {"tag line with bar column 49", crlf_lines({entry_of(65)}), kPic, 49,
       crlf_lines({entry_of(65), blanks(48) + "|" + blanks(16) + kTag})},
      {"lower-case names and entry lines holding a bar are copied",
       crlf_lines({"pic.gif     123456  05-26-90  Sunset", continuation_of(40),
                   "PIC.GIF     123456  05-26-90  3,318 01/02/93 | Sunset"}),
       kPic, 32,
       crlf_lines({"pic.gif     123456  05-26-90  Sunset", continuation_of(40),
                   "PIC.GIF     123456  05-26-90  3,318 01/02/93 | Sunset"})},
      {"picture not in the table",
       crlf_lines({entry_of(40), continuation_of(50)}),
       {{"OTHER", "640", "480", "256"}},
       32,
       crlf_lines({entry_of(40), continuation_of(50)})},
      {"a header *.GIF FILES: is looked up and copied",
       crlf_lines({"*.GIF FILES:", blanks(31) + "| all of them", entry_of(40)}), kPic, 32,
       crlf_lines(
           {"*.GIF FILES:", blanks(31) + "| all of them", entry_of(40) + blanks(25) + kTag})},
      {"an empty line below an entry ends its block",
       crlf_lines({entry_of(50), "", continuation_of(40)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag, "", continuation_of(40)})},
      {"a line of blanks below an entry ends its block",
       crlf_lines({entry_of(50), "     ", continuation_of(40)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag, "", continuation_of(40)})},
      {"the next entry ends a block",
       crlf_lines({entry_of(50), "FLAG.GIF     46494  10-03-92  A flag"}),
       {{"PIC", "640", "480", "256"}, {"FLAG", "320", "200", "16"}},
       32,
       crlf_lines({entry_of(50) + blanks(15) + kTag,
                   "FLAG.GIF     46494  10-03-92  A flag" + blanks(30) + "[320x200x16]"})},
      {"a description running to the end of the file without a line end",
       crlf_lines({"Pictures", entry_of(40), continuation_of(40)}) + continuation_of(50), kPic, 32,
       crlf_lines({"Pictures", entry_of(40), continuation_of(40),
                   continuation_of(50) + blanks(15) + kTag})},
      {"@X colour codes are dropped, an entry behind one is annotated",
       crlf_lines({"@X0FWelcome to the pictures", "@X0F", "@x0Fkept as it is",
                   "@X07" + line_of("Long header ", 76), "@X0E" + entry_of(50)}),
       kPic, 32,
       crlf_lines({"Welcome to the pictures", "", "@x0Fkept as it is", line_of("Long header ", 76),
                   entry_of(50) + blanks(15) + kTag})},
      {"two colour codes at the start both go, so a second run takes nothing more",
       crlf_lines({"@X0F@X0EWelcome", "@X0F@X0E@X07", "@X0F@x0Ekept", entry_of(50)}), kPic, 32,
       crlf_lines({"Welcome", "", "@x0Ekept", entry_of(50) + blanks(15) + kTag})},
      {"trailing blanks are removed from every line",
       crlf_lines({"Header   ", entry_of(50) + "   ", "OTHER.GIF  12  Other  ",
                   continuation_of(40) + "  "}),
       kPic, 32,
       crlf_lines({"Header", entry_of(50) + blanks(15) + kTag, "OTHER.GIF  12  Other",
                   continuation_of(40)})},
      {"reading stops at Ctrl-Z",
       crlf_lines({"Pictures", entry_of(50)}) + "\x1a" + crlf_lines({"junk after the end"}), kPic,
       32, crlf_lines({"Pictures", entry_of(50) + blanks(15) + kTag})},
      {"LF-only input is written with CR LF",
       "Pictures\n" + entry_of(40) + "\n" + continuation_of(50) + "\n", kPic, 32,
       crlf_lines({"Pictures", entry_of(40), continuation_of(50) + blanks(15) + kTag})},
      {"CR LF input with nothing to annotate stays as it is",
       crlf_lines({"Pictures", "OTHER.GIF   12  05-26-90  Other", continuation_of(40)}), kPic, 32,
       crlf_lines({"Pictures", "OTHER.GIF   12  05-26-90  Other", continuation_of(40)})},
      {"a tag of 16 characters",
       crlf_lines({line_of("BIG.GIF     123456  05-26-90  ", 61),
                   line_of("HUGE.GIF    123456  05-26-90  ", 62)}),
       {{"BIG", "1024", "1024", "1024"}, {"HUGE", "1024", "1024", "1024"}},
       49,
       crlf_lines({line_of("BIG.GIF     123456  05-26-90  ", 61) + " [1024x1024x1024]",
                   line_of("HUGE.GIF    123456  05-26-90  ", 62),
                   blanks(48) + "|" + blanks(13) + "[1024x1024x1024]"})},
      {"a tag of 7 characters",
       crlf_lines({line_of("DOT.GIF     123456  05-26-90  ", 70),
                   line_of("SPOT.GIF    123456  05-26-90  ", 71)}),
       {{"DOT", "1", "1", "2"}, {"SPOT", "1", "1", "2"}},
       32,
       crlf_lines({line_of("DOT.GIF     123456  05-26-90  ", 70) + " [1x1x2]",
                   line_of("SPOT.GIF    123456  05-26-90  ", 71),
                   blanks(31) + "|" + blanks(39) + "[1x1x2]"})},
      {"an existing tag is kept",
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag}), kPic, 32,
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag})},
      {"a line of 78 ending in ] that holds the tag anywhere is kept",
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 77) + "]"}), kPic,
       32, crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 77) + "]"})},
      {"a changed resolution adds a tag line with the new tag",
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag}),
       {{"PIC", "800", "600", "256"}},
       32,
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag,
                   blanks(31) + "|" + blanks(33) + "[800x600x256]"})},
      {"the table's fields lose their blanks in the tag",
       crlf_lines({entry_of(50)}),
       {{"PIC", " 640", " 480", " 256"}},
       32,
       crlf_lines({entry_of(50) + blanks(15) + kTag})},
      {"lines of 78 after the clean-up are taken",
       crlf_lines({line_of("Header ", 78), "@X0F" + line_of("Header ", 78)}), kPic, 32,
       crlf_lines({line_of("Header ", 78), line_of("Header ", 78)})},
      {"the 32767th line is annotated",
       [] {
         std::vector<std::string> lines(32766, "");
         lines.push_back(entry_of(50));
         return crlf_lines(lines);
       }(),
       kPic, 32,
       [] {
         std::vector<std::string> lines(32766, "");
         lines.push_back(entry_of(50) + blanks(15) + kTag);
         return crlf_lines(lines);
       }()},
      {"a lower-case name with trailing blanks in the list", crlf_lines({entry_of(50)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag}), "dir1   \r\n"},
      {"a DIR file named twice is annotated once", crlf_lines({entry_of(65)}), kPic, 32,
       crlf_lines({entry_of(65), blanks(31) + "|" + blanks(33) + kTag}), "DIR1\r\nDIR1\r\n"},
      {"a blank line in the middle of the list ends it", crlf_lines({entry_of(50)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag}), "DIR1\r\n   \r\nDIR2\r\n"},
      {"a list with no names", crlf_lines({entry_of(50)}), kPic, 32, crlf_lines({entry_of(50)}),
       "\r\nDIR1\r\n"},
      {"an empty list", crlf_lines({entry_of(50)}), kPic, 32, crlf_lines({entry_of(50)}), ""},
  };
}

TEST(AnnotateDirFiles, CasesByteForByte) {
  for (const AnnotationCase& c : annotation_cases()) {
    SCOPED_TRACE(c.name);
    Board board;
    board.write("DIRS.LST", c.list);
    board.write("DIR1", c.input);
    board.write("DIR2", kDir2);
    // A second name for the old file: a rewrite must replace the file, never write into it.
    std::filesystem::create_hard_link("DIR1", "DIR1.OLD");
    board.fill_table(c.pictures);

    board.annotate(c.bar_column);
    EXPECT_EQ(board.read("DIR1"), c.expected);
    EXPECT_EQ(board.read("DIR1.OLD"), c.input);
    EXPECT_EQ(std::filesystem::equivalent("DIR1", "DIR1.OLD"), c.input == c.expected)
        << "a DIR file is rewritten exactly when its content changes";
    EXPECT_EQ(board.read("DIR2"), kDir2);
    EXPECT_FALSE(board.scratch.exists("PIXTAL.$$3"));
    EXPECT_FALSE(board.state.table.is_open());

    // A second run over the result changes nothing.
    board.annotate(c.bar_column);
    EXPECT_EQ(board.read("DIR1"), c.expected);
  }
}

// The list slots held the GIF directories before; the DIR file names replace them.
TEST(ReadDirList, FillsTheSlotsUpToTheFirstBlankLine) {
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> names;
  } cases[] = {
      {"names upper-cased, leading blanks kept, trailing ones dropped",
       "dir1\r\n  c:\\pcb\\dir2  \r\nDir3",
       {"DIR1", "  C:\\PCB\\DIR2", "DIR3"}},
      {"a byte-order mark at the start skipped",
       "\xEF\xBB\xBF"
       "dir1\r\ndir2\r\n",
       {"DIR1", "DIR2"}},
      {"LF line ends", "dir1\ndir2\n", {"DIR1", "DIR2"}},
      {"a blank line ends the list", "DIR1\r\n \r\nDIR2\r\n", {"DIR1"}},
      {"an empty first line", "\r\nDIR1\r\n", {}},
      {"an empty file", "", {}},
      {"tabs are not blanks", "\t\r\nDIR1\r\n", {"\t", "DIR1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    board.write("DIRS.LST", c.list);
    for (int k = 1; k <= 5; ++k) {
      board.state.list.count_up();
      board.state.list.slot(k) = "GIFS" + std::to_string(k);
    }
    read_dir_list(board.state);
    ASSERT_EQ(board.state.list.list_count(), static_cast<int>(c.names.size()));
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(board.state.list.slot(k), k <= static_cast<int>(c.names.size())
                                              ? c.names[static_cast<std::size_t>(k - 1)]
                                              : "");
    }
  }
}

// The corpus CD alone has 602 DIR files: no count of names stops the run.
TEST(ReadDirList, AnyNumberOfNamesIsTaken) {
  Board board;
  std::vector<std::string> names;
  for (int k = 1; k <= 602; ++k) names.push_back("DIR" + std::to_string(k));
  board.write("DIRS.LST", crlf_lines(names) + "\r\nDIR603\r\n");
  read_dir_list(board.state);
  EXPECT_EQ(board.state.list.list_count(), 602);
  EXPECT_EQ(board.state.list.slot(602), "DIR602");
}

// Every limit of the work file is found while the DIR file is copied, so the DIR file stays.
TEST(AnnotateDirFiles, FaultsLeaveTheDirFileAsItWas) {
  const std::string header = line_of("Pictures ", 50);
  struct Case {
    const char* name;
    std::string input;
    std::string message;
  } cases[] = {
      {"a line of 79", crlf_lines({entry_of(50), header, line_of("Long ", 79)}),
       "DIR file DIR1, line 3: line longer than 78 characters (79)"},
      {"a line of 79 after the clean-up", crlf_lines({entry_of(50), "@X0F" + line_of("Long ", 79)}),
       "DIR file DIR1, line 2: line longer than 78 characters (79)"},
      {"@X alone", crlf_lines({entry_of(50), header, "@X"}),
       "DIR file DIR1, line 3: a line beginning \"@X\" has fewer than 4 characters"},
      {"@X and one digit", crlf_lines({entry_of(50), "@X0"}),
       "DIR file DIR1, line 2: a line beginning \"@X\" has fewer than 4 characters"},
      {"@X behind a colour code", crlf_lines({entry_of(50), "@X0F@X"}),
       "DIR file DIR1, line 2: a line beginning \"@X\" has fewer than 4 characters"},
      {"a 32768th line",
       [] {
         std::vector<std::string> lines(32768, "");
         lines.front() = entry_of(50);
         return crlf_lines(lines);
       }(),
       "DIR file DIR1, line 32768: more than 32767 lines in a DIR file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    board.write("DIRS.LST", "DIR1\r\n");
    board.write("DIR1", c.input);
    board.fill_table(kPic);
    try {
      board.annotate(32);
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.what(), c.message);
    }
    EXPECT_EQ(board.read("DIR1"), c.input);
  }
}

TEST(AnnotateDirFiles, ProgressLines) {
  Board board;
  board.write("DIRS.LST", "DIR1\r\nEMPTY\r\n");
  std::vector<std::string> lines(12345, "Header");
  lines.push_back(entry_of(50));
  board.write("DIR1", crlf_lines(lines));
  board.write("EMPTY", crlf_lines({"Nothing here yet"}));
  board.fill_table(kPic);
  Console& console = board.console;
  console.print("Scanning for duplicates:");
  console.print(blanks(45));

  board.annotate(32);
  const Screen& screen = console.screen();
  const std::vector<std::string> rows = {
      "Scanning for duplicates:" + blanks(45) + "DONE",
      "",
      "Processing configuration file DIRS.LST:" + blanks(30) + "DONE",
      "",
      "Processing DIR file DIR1:" + blanks(44) + "DONE",
      "Adding resolutions to DIR1",
      "     Processing Line:" + blanks(48) + "DONE",
      "",
      "Processing DIR file EMPTY:",
      "   DIR file EMPTY was empty.  No resolutions to add there.",
      "",
      "",
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(screen.row_text(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
  // "DONE" and six blanks wiped out the count " 12346 ".
  for (int column = 74; column <= 77; ++column) EXPECT_EQ(screen.cell(7, column).byte, ' ');
  EXPECT_EQ(console.row(), 12);
  EXPECT_EQ(console.column(), 1);
}

}  // namespace
