// The DIR annotation on small DIR files: the tags and their placement byte for byte, the DIR file
// list, the faults that leave a DIR file as it was, and the progress lines on the screen.
#include "reporter/dir_annotation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process/fault.h"
#include "reporter/dir_work_file.h"
#include "tests/support/dir_annotation_testing.h"
#include "tests/support/scratch.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::line_of;
using annotation_testing::Picture;
using testing_support::crlf_lines;

// 13 characters wide, so a tag ending in column 78 starts in column 66, and a line of up to 64
// columns has room for it behind one blank.
const std::string kTag = "[640x480x256]";
// The fifth field, the picture's size, is left out here. The size field cases show what then
// counts: an entry of 123456 bytes is tagged, one of 654321 is not.
const std::vector<Picture> kPic = {{"PIC", "640", "480", "256"}};

// n is the length of the whole line, which the expected lines build on: entry_of(50), 15 blanks
// and a tag of 13 make 78. The size ends in column 18 here, not in column 21 as in sized_entry, so
// these entries do not exercise the size comparison.
std::string entry_of(std::size_t n) {
  return line_of("PIC.GIF     123456  05-26-90  Sunset ", n);
}
// The bar stands in column 32 and the text begins in column 34, where a column-34 resolution line
// would have its "[".
std::string continuation_of(std::size_t n) {
  return line_of(blanks(31) + "| over the sea ", n);
}
// An entry whose size field ends in column 21.
std::string sized_entry(const std::string& size) {
  // The name field takes 12 columns and the size is padded on the left to 9, which gives column
  // 21. size may have at most 9 characters, since 9 - size.size() is unsigned and would wrap to a
  // huge count. The line is 39 long, hence the 26 blanks before a tag of 13 in the cases.
  return "PIC.GIF     " + blanks(9 - size.size()) + size + "  05-26-90  Sunset";
}

const std::string kTag640 = "[640x480x256]";
const std::string kTag800 = "[800x600x256]";
// One character shorter than the other two, so it starts in column 67 and needs one more blank
// before it.
const std::string kTag320 = "[320x200x16]";
const std::vector<Picture> kAB = {{"A", "640", "480", "256"}, {"B", "800", "600", "256"}};
const std::string kA = "A.GIF        1000  05-26-90  First picture";
// 48 columns long, with a bar in the description. Since the line begins with a letter it is an
// entry, not a continuation of A's block; 17 blanks and a tag of 13 bring it to 78.
const std::string kB = "B.GIF        1000  05-26-90  Second | with a bar";
const std::string kC = "C.ZIP        1000  05-26-90  An archive";

TEST(IsGifEntryLine, FollowsTheFileNameField) {
  // The name field is the first 12 columns after any leading colour codes, and ".GIF" in capitals
  // must lie wholly inside it. In "ABCDEFGH.GIF" it ends in column 12, in "ABCDEFGHI.GIF" in
  // column 13, one too far. A field that begins with a blank or a "|" is refused, as such a line
  // continues a block. Nothing is asked of the text after ".GIF", so "PIC.GIFX" and the header
  // "*.GIF FILES:" pass; the table lookup has to sort those out.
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
      {"PIC.GIF     123456  05-26-90  a | b", true},  // a bar in the description
      {"|PIC.GIF    123456", false},
      {"@X0FPIC.GIF 123456", true},  // colour codes take no column
      {"@X0F@X07ABCDEFGH.GIF    1234", true},
      {"@X0F PIC.GIF", false},
      {"@X0F|PIC.GIF", false},
      {"@X0FABCDEFGHI.GIF", false},
      {"@XPIC.GIF", true},  // not a colour code: "@X" is part of the name field
      {"@X0F", false},
      {"PIC.ZIP     123456  05-26-90  a .GIF", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_gif_entry_line(c.line), c.entry) << c.line;
}

struct AnnotationCase {
  const char* name;
  std::string input;
  std::vector<Picture> pictures;
  // Counted from 1, and used only when a new tag line is made: 32 puts 31 blanks before the "|". A
  // tag line that is already there keeps its own bar column.
  int bar_column;
  std::string expected;
  // Last, so that most rows can leave it out and annotate DIR1 alone; the rows about the list
  // itself give their own text.
  std::string list = "DIR1\r\n";
};

// DIR2 is never named before the end of the list; it must stay as it is.
const std::string kDir2 = crlf_lines({"Pictures", entry_of(50)});

// The rows rest on one sum: a tag of w characters goes on the last line of its block when length +
// 1 + w is at most 78, and is then right-aligned to end in column 78. That allows 64 columns for a
// tag of 13, 61 for one of 16 and 70 for one of 7. A longer line gets a tag line below it. A block
// is an entry and the continuation lines under it; an empty line, a line of blanks, the next entry
// or the end of the file closes it.
std::vector<AnnotationCase> annotation_cases() {
  // A line holding only a bar is special. With the bar in column 1 or 32, an appended tag would
  // make it look like a tag line, so a separate one is added; with the bar in column 50, past the
  // last column a tag line may use, the tag is appended. An existing tag is recognised by the
  // line's shape: 78 columns, "]" at the end and the current tag somewhere in it. The same text in
  // 77 columns does not count. A file that is annotated is written with CR LF and without trailing
  // blanks, up to any Ctrl-Z.
  return {
      {"44 bytes without a GIF entry is empty", line_of("Nothing here ", 42) + "\r\n", kPic, 32,
       line_of("Nothing here ", 42) + "\r\n"},
      {"44 bytes holding a GIF entry is annotated", entry_of(42) + "\r\n", kPic, 32,
       entry_of(42) + blanks(23) + kTag + "\r\n"},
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
      {"lower-case names are copied",
       crlf_lines({"pic.gif     123456  05-26-90  Sunset", continuation_of(40)}), kPic, 32,
       crlf_lines({"pic.gif     123456  05-26-90  Sunset", continuation_of(40)})},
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
      {"trailing blanks are removed from every line",
       crlf_lines({"Header   ", entry_of(50) + "   ", "OTHER.GIF  12  Other  ",
                   continuation_of(40) + "  "}),
       kPic, 32,
       crlf_lines({"Header", entry_of(50) + blanks(15) + kTag, "OTHER.GIF  12  Other",
                   continuation_of(40)})},
      {"trailing blanks count towards no limit",
       crlf_lines({entry_of(64) + blanks(30), "FLAG.GIF" + blanks(80)}),
       {{"PIC", "640", "480", "256"}, {"FLAG", "320", "200", "16"}},
       32,
       crlf_lines({entry_of(64) + " " + kTag, "FLAG.GIF" + blanks(58) + "[320x200x16]"})},
      {"reading stops at Ctrl-Z, and the text from it on is kept as it stands",
       crlf_lines({"Pictures", entry_of(50)}) + "\x1a" + crlf_lines({"PIC.GIF after the end"}),
       kPic, 32,
       crlf_lines({"Pictures", entry_of(50) + blanks(15) + kTag}) + "\x1a" +
           crlf_lines({"PIC.GIF after the end"})},
      {"a Ctrl-Z inside a line: the line's start is a line, the rest is kept",
       crlf_lines({"Pictures"}) + entry_of(50) + "\x1a junk\r\nmore", kPic, 32,
       crlf_lines({"Pictures", entry_of(50) + blanks(15) + kTag}) + "\x1a junk\r\nmore"},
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
      {"a last line of a bar alone gets a tag line, so that it is not taken for one",
       crlf_lines(
           {entry_of(40), blanks(31) + "|", entry_of(41), "|", entry_of(42), blanks(49) + "|"}),
       kPic, 32,
       crlf_lines({entry_of(40), blanks(31) + "|", blanks(31) + "|" + blanks(33) + kTag,
                   entry_of(41), "|", blanks(31) + "|" + blanks(33) + kTag, entry_of(42),
                   blanks(49) + "|" + blanks(15) + kTag})},
      {"a last line of 78 ending in ] that holds the tag anywhere is kept",
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 77) + "]"}), kPic,
       32, crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 77) + "]"})},
      {"a last line of 78 with the tag glued to its text is kept",
       crlf_lines({line_of("PIC.GIF     123456  05-26-90  ", 65) + kTag}), kPic, 32,
       crlf_lines({line_of("PIC.GIF     123456  05-26-90  ", 65) + kTag})},
      {"a last line of 78 ending in ] without the tag gets a tag line",
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was [1x1x2] then ", 77) + "]"}), kPic, 32,
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was [1x1x2] then ", 77) + "]",
                   blanks(31) + "|" + blanks(33) + kTag})},
      {"a last line of 77 that holds the tag gets a tag line",
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 76) + "]"}), kPic,
       32,
       crlf_lines({entry_of(40), line_of(blanks(31) + "| was " + kTag + " then ", 76) + "]",
                   blanks(31) + "|" + blanks(33) + kTag})},
      {"the table's fields lose their blanks in the tag",
       crlf_lines({entry_of(50)}),
       {{"PIC", " 640", " 480", " 256"}},
       32,
       crlf_lines({entry_of(50) + blanks(15) + kTag})},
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

// A "|" in a description: a line that begins with neither a blank nor a "|" starts an entry of
// its own, so each entry gets its own tag and a file tagged the old way is put right.
std::vector<AnnotationCase> bar_cases() {
  // The rows called the old way start from files in which B's line was taken for a continuation of
  // A because of its bar, so that A's tag ended up in B's block. The right result needs both
  // halves: A gets [640x480x256] on its own line, and in B's block that same text is now a stale
  // tag, replaced by [800x600x256]. In the last row B's line has 70 columns and 70 + 1 + 13 is
  // more than 78, so the replacement happens on the tag line below it.
  return {
      {"a bar in the first line of an entry", crlf_lines({kA, kB, kC}), kAB, 32,
       crlf_lines({kA + blanks(23) + kTag640, kB + blanks(17) + kTag800, kC})},
      {"a bar in the first line of an entry with continuation lines",
       crlf_lines({kA, kB, continuation_of(40), kC}), kAB, 32,
       crlf_lines({kA + blanks(23) + kTag640, kB, continuation_of(40) + blanks(25) + kTag800, kC})},
      {"an entry with a bar right after a block",
       crlf_lines({kA, continuation_of(40), continuation_of(50), kB}), kAB, 32,
       crlf_lines({kA, continuation_of(40), continuation_of(50) + blanks(15) + kTag640,
                   kB + blanks(17) + kTag800})},
      {"an archive entry with a bar after a block is not part of it",
       crlf_lines({kA, "C.ZIP        1000  05-26-90  An archive | with a bar"}), kAB, 32,
       crlf_lines(
           {kA + blanks(23) + kTag640, "C.ZIP        1000  05-26-90  An archive | with a bar"})},
      {"a tag line with the bar in column 1 is a continuation line",
       crlf_lines({line_of(kA, 70), "|" + blanks(64) + kTag640, kB}), kAB, 32,
       crlf_lines({line_of(kA, 70), "|" + blanks(64) + kTag640, kB + blanks(17) + kTag800})},
      {"a line beginning with a bar is a continuation line", crlf_lines({kA, "| under a blue sky"}),
       kAB, 32, crlf_lines({kA, "| under a blue sky" + blanks(47) + kTag640})},
      {"tagged the old way: A's tag on B's line", crlf_lines({kA, kB + blanks(17) + kTag640, kC}),
       kAB, 32, crlf_lines({kA + blanks(23) + kTag640, kB + blanks(17) + kTag800, kC})},
      {"tagged the old way: A's tag on a tag line below B",
       crlf_lines({kA, line_of(kB + " ", 70), blanks(31) + "|" + blanks(33) + kTag640}), kAB, 32,
       crlf_lines({kA + blanks(23) + kTag640, line_of(kB + " ", 70),
                   blanks(31) + "|" + blanks(33) + kTag800})},
  };
}

// An entry, `first`, 30 more continuation lines, then `last`: a block longer than the annotation
// keeps while it reads it ahead.
std::vector<std::string> long_block(const std::string& first, const std::string& last) {
  // 33 lines in all, with `first` as the second. A tag there has long been passed when the block's
  // end, and with it the choice of which tag stays, is reached.
  std::vector<std::string> lines = {entry_of(40), first};
  for (int k = 0; k < 30; ++k) lines.push_back(continuation_of(40));
  lines.push_back(last);
  return lines;
}

// `count` blocks of five lines, the second holding `tagged`: 1,000 are more lines than the work
// file makes at a time, so that blocks stand across the records made at once; more than the work
// file holds in memory are read back from the disk.
std::vector<std::string> short_blocks(const std::string& tagged, std::size_t count = 1000) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < count; ++k) {
    // `tagged` is the second of the five lines, so a stale tag has to be replaced in the middle of
    // its block and not on the last line, where a new tag would go. A block cut in two at a record
    // boundary would show up as a second tag or a missing one.
    for (const std::string& line :
         {entry_of(40), tagged, continuation_of(40), continuation_of(45), continuation_of(50)})
      lines.push_back(line);
  }
  return lines;
}

// Five lines to a block. The division drops at most 4 lines and the 100 extra blocks add 500, so
// the file is at least 496 lines longer than the limit, whatever value the constant has.
const std::size_t kBlocksBeyondHeld = DirWorkFile::kMostRecordsHeld / 5 + 100;

// A tag that no longer matches its picture is replaced where it stood; one that does stays;
// every other tag of the block goes. An entry that is not its picture keeps what it has.
std::vector<AnnotationCase> stale_tag_cases() {
  // The same picture name with other values: kTag in an input is stale under this table and
  // kTag800 is current.
  const std::vector<Picture> pic800 = {{"PIC", "800", "600", "256"}};
  // When one of a block's tags is current, it stays where it is and the others go. When none is,
  // the last one is replaced and those above it go. The right end stays in column 78, so a wider
  // tag takes blanks from its left: 46 blanks before [320x200x16] become 45 before [640x480x256].
  // If that leaves no blank, as for 70 columns of text and a tag of 13, the old tag is removed and
  // a new tag line is made with the configured bar column. Without a matching picture there is
  // nothing to compare with, so the tags are left alone.
  return {
      {"a stale appended tag is replaced where it stood",
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag}), pic800, 32,
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag800})},
      {"a stale tag on a tag line is replaced there, its bar where it stood",
       crlf_lines({entry_of(70), blanks(19) + "|" + blanks(46) + kTag320}), kPic, 32,
       crlf_lines({entry_of(70), blanks(19) + "|" + blanks(45) + kTag})},
      {"a stale tag whose successor does not fit goes to a new tag line",
       crlf_lines({entry_of(70) + " [1x1x2]"}), kPic, 32,
       crlf_lines({entry_of(70), blanks(31) + "|" + blanks(33) + kTag})},
      {"a stale tag with the current one on a tag line below: the stale one goes",
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag,
                   blanks(31) + "|" + blanks(33) + kTag800}),
       pic800, 32,
       crlf_lines({entry_of(40), continuation_of(50), blanks(31) + "|" + blanks(33) + kTag800})},
      {"two stale tags: the last is replaced, the other goes",
       crlf_lines({entry_of(40), continuation_of(50) + blanks(15) + kTag,
                   blanks(31) + "|" + blanks(33) + kTag800}),
       {{"PIC", "1024", "768", "256"}},
       32,
       crlf_lines(
           {entry_of(40), continuation_of(50), blanks(31) + "|" + blanks(32) + "[1024x768x256]"})},
      {"a stale tag above a line added later is replaced where it stood",
       crlf_lines({entry_of(40) + blanks(26) + kTag320, continuation_of(40)}), kPic, 32,
       crlf_lines({entry_of(40) + blanks(25) + kTag, continuation_of(40)})},
      {"the current tag stays where it stands and a stale one below it goes",
       crlf_lines({entry_of(40) + blanks(25) + kTag, continuation_of(50) + blanks(16) + kTag320}),
       kPic, 32, crlf_lines({entry_of(40) + blanks(25) + kTag, continuation_of(50)})},
      {"the current tag on a tag line with its bar elsewhere stays",
       crlf_lines({entry_of(70), blanks(9) + "|" + blanks(55) + kTag}), kPic, 32,
       crlf_lines({entry_of(70), blanks(9) + "|" + blanks(55) + kTag})},
      {"an entry whose picture is not in the table keeps its tag",
       crlf_lines(
           {entry_of(40) + blanks(25) + kTag, entry_of(70), blanks(31) + "|" + blanks(33) + kTag}),
       {{"OTHER", "800", "600", "256"}},
       32,
       crlf_lines(
           {entry_of(40) + blanks(25) + kTag, entry_of(70), blanks(31) + "|" + blanks(33) + kTag})},
      {"an entry of another size keeps its tag and gets none",
       crlf_lines({sized_entry("654321") + blanks(27) + kTag800}), kPic, 32,
       crlf_lines({sized_entry("654321") + blanks(27) + kTag800})},
      {"a long block: a stale tag near its top goes, the current one at its end stays",
       crlf_lines(long_block(continuation_of(50) + blanks(15) + kTag,
                             continuation_of(50) + blanks(15) + kTag800)),
       pic800, 32,
       crlf_lines(long_block(continuation_of(50), continuation_of(50) + blanks(15) + kTag800))},
      {"a long block without a tag gets it on its last line",
       crlf_lines(long_block(continuation_of(40), continuation_of(40))), kPic, 32,
       crlf_lines(long_block(continuation_of(40), continuation_of(40) + blanks(25) + kTag))},
      {"blocks across the records the work file reads at a time",
       crlf_lines(short_blocks(continuation_of(50) + blanks(15) + kTag)), pic800, 32,
       crlf_lines(short_blocks(continuation_of(50) + blanks(15) + kTag800))},
      {"blocks beyond the records the work file holds in memory",
       crlf_lines(short_blocks(continuation_of(50) + blanks(15) + kTag, kBlocksBeyondHeld)), pic800,
       32, crlf_lines(short_blocks(continuation_of(50) + blanks(15) + kTag800, kBlocksBeyondHeld))},
  };
}

// A column-34 resolution line ("|" in column 32, the tag from column 34, as an earlier tool wrote
// it and pix-off removes it) is its block's tag: kept when current, replaced when stale, and no
// second tag is added.
std::vector<AnnotationCase> column_34_cases() {
  const std::string b = "B.GIF        1000  05-26-90  Second picture";
  // 31 blanks, the bar in column 32, a blank, and "[" in column 34. The line ends in column 46, so
  // it is known by where the tag begins, not by a tag ending in column 78.
  const std::string col34_800 = blanks(31) + "| " + kTag800;
  const std::string col34_640 = blanks(31) + "| " + kTag640;
  // The fifth field gives the picture the size 1000 that the entry in `b` shows.
  const std::vector<Picture> kB800 = {{"B", "800", "600", "256", "1000"}};
  // These lines follow the same choice among several tags as the stale tag cases, with two
  // differences. A line that goes is taken out whole, except when it is the entry line itself,
  // which would take the picture's entry with it; that one stays even with a stale tag when a
  // current one stands below. And colour codes count as columns here: "@X07" and 27 blanks make
  // the 31 characters before the bar. A "[" in column 35, or text behind the "]", makes the line
  // plain description, so the block still gets a tag of its own.
  return {
      {"a current column-34 line is the tag", crlf_lines({b, col34_800}), kB800, 32,
       crlf_lines({b, col34_800})},
      {"a current one with blanks after it stays as it is, blanks and all",
       crlf_lines({b, col34_800 + "   "}), kB800, 32, crlf_lines({b, col34_800 + "   "})},
      {"a stale one gets the current tag where it stood", crlf_lines({b, col34_640}), kB800, 32,
       crlf_lines({b, col34_800})},
      {"one in the middle of a block is the tag",
       crlf_lines({b, col34_800, blanks(31) + "| more words"}), kB800, 32,
       crlf_lines({b, col34_800, blanks(31) + "| more words"})},
      {"a second tag goes: the current one stays",
       crlf_lines({b + blanks(22) + kTag800, col34_640}), kB800, 32,
       crlf_lines({b + blanks(22) + kTag800})},
      {"a second tag goes: the last stale one is replaced",
       crlf_lines({b, col34_640, blanks(31) + "|" + blanks(34) + kTag320}), kB800, 32,
       crlf_lines({b, blanks(31) + "|" + blanks(33) + kTag800})},
      {"a column-34 entry line is never taken out",
       crlf_lines({"B.GIF" + blanks(26) + "| " + kTag640, col34_800}), kB800, 32,
       crlf_lines({"B.GIF" + blanks(26) + "| " + kTag640, col34_800})},
      {"a column-34 entry line alone is its own tag",
       crlf_lines({"B.GIF" + blanks(26) + "| " + kTag640}), kB800, 32,
       crlf_lines({"B.GIF" + blanks(26) + "| " + kTag800})},
      {"colour codes count as columns, as pix-off counts them",
       crlf_lines({b, "@X07" + blanks(27) + "| " + kTag800}), kB800, 32,
       crlf_lines({b, "@X07" + blanks(27) + "| " + kTag800})},
      {"[ in column 35 is no tag", crlf_lines({b, blanks(31) + "|  " + kTag800}), kB800, 32,
       crlf_lines({b, blanks(31) + "|  " + kTag800 + blanks(18) + kTag800})},
      {"text after the tag is no tag", crlf_lines({b, col34_800 + " x"}), kB800, 32,
       crlf_lines({b, col34_800 + " x" + blanks(17) + kTag800})},
      {"outside a block it is no entry's tag", crlf_lines({b, "", col34_640}), kB800, 32,
       crlf_lines({b + blanks(22) + kTag800, "", col34_640})},
  };
}

// Values of five digits, whole in the tag.
std::vector<AnnotationCase> five_digit_cases() {
  // The new tag can be shorter than the old one: [10000x4x4] has 11 characters against 16, so the
  // blanks before it grow from 22 to 27 and the end stays in column 78. The widest tag here has
  // 17, which leaves room for 60 columns of text; with a bar in column 49 there are still 12
  // blanks between bar and tag.
  return {
      {"a tag of five-digit values replaces one of four",
       crlf_lines({entry_of(40) + blanks(22) + "[1024x1024x1024]"}),
       {{"PIC", "10000", "4", "4"}},
       32,
       crlf_lines({entry_of(40) + blanks(27) + "[10000x4x4]"})},
      {"the widest tag of five digits",
       crlf_lines({entry_of(60), entry_of(61)}),
       {{"PIC", "65535", "65535", "256"}},
       49,
       crlf_lines({entry_of(60) + " [65535x65535x256]", entry_of(61),
                   blanks(48) + "|" + blanks(12) + "[65535x65535x256]"})},
  };
}

// Colour codes stay where they stand and take no column.
std::vector<AnnotationCase> colour_code_cases() {
  // Widths are counted without the codes, so a finished line can be longer than 78 bytes: "@X0E",
  // 64 columns, a blank and the tag make 82 bytes but 78 columns. Codes inside a description are
  // left out of the count in the same way: 30 + 30 + 5 + 13 is 78. A line made only of codes has
  // no visible text and closes a block as an empty line does, but its codes are written back.
  return {
      {"colour codes are kept, an entry behind one is annotated",
       crlf_lines({"@X0FWelcome to the pictures", "@X0F", "@x0Fkept as it is",
                   "@X07" + line_of("Long header ", 78), "@X0E" + entry_of(64)}),
       kPic, 32,
       crlf_lines({"@X0FWelcome to the pictures", "@X0F", "@x0Fkept as it is",
                   "@X07" + line_of("Long header ", 78), "@X0E" + entry_of(64) + " " + kTag})},
      {"two colour codes before an entry",
       crlf_lines({"@X0F@X0E" + entry_of(63), "@X0F@X0E" + entry_of(65)}), kPic, 32,
       crlf_lines({"@X0F@X0E" + entry_of(63) + blanks(2) + kTag, "@X0F@X0E" + entry_of(65),
                   blanks(31) + "|" + blanks(33) + kTag})},
      {"colour codes inside a description",
       crlf_lines({entry_of(30) + "@X0C" + line_of("red ", 30) + "@X07"}), kPic, 32,
       crlf_lines({entry_of(30) + "@X0C" + line_of("red ", 30) + "@X07" + blanks(5) + kTag})},
      {"a continuation line behind a colour code",
       crlf_lines({entry_of(40), "@X07" + continuation_of(64)}), kPic, 32,
       crlf_lines({entry_of(40), "@X07" + continuation_of(64) + " " + kTag})},
      {"a line of only colour codes ends a block",
       crlf_lines({entry_of(50), "@X07", continuation_of(40)}), kPic, 32,
       crlf_lines({entry_of(50) + blanks(15) + kTag, "@X07", continuation_of(40)})},
      {"a stale tag behind colour codes is replaced, the codes kept",
       crlf_lines({"@X0E" + entry_of(40) + "@X07" + blanks(25) + kTag800}), kPic, 32,
       crlf_lines({"@X0E" + entry_of(40) + "@X07" + blanks(25) + kTag})},
      {"@X without two hexadecimal digits is text",
       crlf_lines({"@X", "@X0", "@XZZ header", "@X0F@X", entry_of(50)}), kPic, 32,
       crlf_lines({"@X", "@X0", "@XZZ header", "@X0F@X", entry_of(50) + blanks(15) + kTag})},
  };
}

// No line length or line count stops a run.
std::vector<AnnotationCase> long_line_cases() {
  // A line past 78 columns has no room for a tag, so as the last line of a block it gets a tag
  // line below it and is itself written back unchanged, not cut.
  return {
      {"a line of 79 passes through", crlf_lines({line_of("Long ", 79), entry_of(50)}), kPic, 32,
       crlf_lines({line_of("Long ", 79), entry_of(50) + blanks(15) + kTag})},
      {"an entry line of 79 gets a tag line", crlf_lines({entry_of(79)}), kPic, 32,
       crlf_lines({entry_of(79), blanks(31) + "|" + blanks(33) + kTag})},
      {"a last continuation line of 300 gets a tag line",
       crlf_lines({entry_of(40), continuation_of(300)}), kPic, 32,
       crlf_lines({entry_of(40), continuation_of(300), blanks(31) + "|" + blanks(33) + kTag})},
      {"more than 32767 lines are annotated",
       [] {
         std::vector<std::string> lines(40000, "");
         lines[32767] = entry_of(50);
         lines.push_back(entry_of(50));
         return crlf_lines(lines);
       }(),
       kPic, 32,
       [] {
         std::vector<std::string> lines(40000, "");
         // The two positions must match those of the input above; entry_of(50) with 15 blanks and
         // the tag is 78 columns.
         lines[32767] = entry_of(50) + blanks(15) + kTag;
         lines.push_back(entry_of(50) + blanks(15) + kTag);
         return crlf_lines(lines);
       }()},
  };
}

// The size field, right-aligned to end in column 21, must agree with the picture's size.
std::vector<AnnotationCase> size_field_cases() {
  // Sizes are compared as numbers and in full: 000123456 equals 123456, 0 equals 000, but a stored
  // 9123456 does not match an entry of 123456. Where the field cannot be read as a number ending
  // in column 21, the name alone decides. That covers commas, digits that run on into a "K" in
  // column 22, a description in its place and a line that ends after the name. The last row has
  // only 41 bytes, under the limit for an empty DIR file, and is annotated because it holds an
  // entry.
  return {
      {"the picture's size", crlf_lines({sized_entry("123456")}), kPic, 32,
       crlf_lines({sized_entry("123456") + blanks(26) + kTag})},
      {"another size", crlf_lines({sized_entry("654321")}), kPic, 32,
       crlf_lines({sized_entry("654321")})},
      {"leading zeros", crlf_lines({sized_entry("000123456")}), kPic, 32,
       crlf_lines({sized_entry("000123456") + blanks(26) + kTag})},
      {"one entry of the size among others of the name",
       crlf_lines({sized_entry("1000"), sized_entry("123456"), sized_entry("99")}), kPic, 32,
       crlf_lines(
           {sized_entry("1000"), sized_entry("123456") + blanks(26) + kTag, sized_entry("99")})},
      {"no readable size field: by name",
       crlf_lines({"PIC.GIF     1,234,567  05-26-90  Sunset",
                   "PIC.GIF        123456K  05-26-90  Sunset", "PIC.GIF     Sunset", "PIC.GIF"}),
       kPic, 32,
       crlf_lines({"PIC.GIF     1,234,567  05-26-90  Sunset" + blanks(26) + kTag,
                   "PIC.GIF        123456K  05-26-90  Sunset" + blanks(25) + kTag,
                   "PIC.GIF     Sunset" + blanks(47) + kTag, "PIC.GIF" + blanks(58) + kTag})},
      {"a stored size with a leading zero",
       crlf_lines({sized_entry("123456")}),
       {{"PIC", "640", "480", "256", "0123456"}},
       32,
       crlf_lines({sized_entry("123456") + blanks(26) + kTag})},
      {"a stored size that ends in the entry's digits",
       crlf_lines({sized_entry("123456")}),
       {{"PIC", "640", "480", "256", "9123456"}},
       32,
       crlf_lines({sized_entry("123456")})},
      {"a stored size of zero",
       crlf_lines({sized_entry("0"), sized_entry("000")}),
       {{"PIC", "640", "480", "256", "0"}},
       32,
       crlf_lines({sized_entry("0") + blanks(26) + kTag, sized_entry("000") + blanks(26) + kTag})},
      {"a DIR file of one entry of 41 bytes",
       "SUN.GIF          5000  05-01-93  Sunset\r\n",
       {{"SUN", "640", "480", "256", "5000"}},
       32,
       "SUN.GIF          5000  05-01-93  Sunset" + blanks(26) + kTag + "\r\n"},
  };
}

void expect_cases(const std::vector<AnnotationCase>& cases) {
  // The checks below are EXPECT, not ASSERT, so one failing row does not hide the rows after it;
  // the trace names the row.
  for (const AnnotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    board.write("DIRS.LST", c.list);
    board.write("DIR1", c.input);
    // It holds an untagged entry for PIC, so reading past the end of the list would change it in
    // the rows that use kPic.
    board.write("DIR2", kDir2);
    // A second name for the old file: a rewrite must replace the file, never write into it.
    std::filesystem::create_hard_link("DIR1", "DIR1.OLD");
    board.fill_table(c.pictures);

    board.annotate(c.bar_column);
    EXPECT_EQ(board.read("DIR1"), c.expected);
    // Both names led to one file before the run. Had the new text been written into that file, the
    // old name would show it too; the old bytes here prove that DIR1 was replaced by another file.
    EXPECT_EQ(board.read("DIR1.OLD"), c.input);
    // equivalent is true while both names still lead to the same file. That must hold exactly for
    // the rows whose expected text equals the input, so a needless rewrite fails as well as a
    // missing one.
    EXPECT_EQ(std::filesystem::equivalent("DIR1", "DIR1.OLD"), c.input == c.expected)
        << "a DIR file is rewritten exactly when its content changes";
    EXPECT_EQ(board.read("DIR2"), kDir2);
    EXPECT_FALSE(board.scratch.exists("PIXTAL.$$3"));

    // A second run over the result changes nothing, and leaves the file alone.
    std::filesystem::remove("DIR1.OLD");
    std::filesystem::create_hard_link("DIR1", "DIR1.OLD");
    board.annotate(c.bar_column);
    EXPECT_EQ(board.read("DIR1"), c.expected);
    EXPECT_TRUE(std::filesystem::equivalent("DIR1", "DIR1.OLD")) << "rewritten on the second run";
  }
}

TEST(AnnotateDirFiles, CasesByteForByte) {
  expect_cases(annotation_cases());
}

TEST(AnnotateDirFiles, EachEntryHoldingABarGetsItsOwnTag) {
  expect_cases(bar_cases());
}

TEST(AnnotateDirFiles, StaleTagsAreReplacedByTheCurrentOne) {
  expect_cases(stale_tag_cases());
}

TEST(AnnotateDirFiles, AColumn34ResolutionLineIsTheBlocksTag) {
  expect_cases(column_34_cases());
}

TEST(AnnotateDirFiles, FiveDigitValuesMakeWholeTags) {
  expect_cases(five_digit_cases());
}

TEST(AnnotateDirFiles, ColourCodesAreKeptAndTakeNoColumn) {
  expect_cases(colour_code_cases());
}

TEST(AnnotateDirFiles, LongLinesAndLongFilesPassThrough) {
  expect_cases(long_line_cases());
}

TEST(AnnotateDirFiles, AnEntryIsTaggedOnlyWhenItsSizeFieldAgrees) {
  expect_cases(size_field_cases());
}

// The DIR files of a list go through one work file in turn: a file longer than it holds in memory,
// then a short one, then one of a few blocks; each is read back as itself alone.
TEST(AnnotateDirFiles, EachDirFileOfTheListIsReadBackAsItself) {
  // The table below gives PIC as 800 by 600, so the 640 by 480 tag is the stale one and both texts
  // have the same width.
  const std::string stale = continuation_of(50) + blanks(15) + kTag;
  const std::string current = continuation_of(50) + blanks(15) + kTag800;
  Board board;
  board.write("DIRS.LST", "DIR1\r\nDIR2\r\nDIR3\r\n");
  board.write("DIR1", crlf_lines(short_blocks(stale, kBlocksBeyondHeld)));
  board.write("DIR2", crlf_lines({entry_of(40)}));
  // Three blocks after a file of one line: records left over from DIR1, or a line count carried on
  // from DIR2, would show up as extra, missing or foreign lines in DIR2 or DIR3.
  board.write("DIR3", crlf_lines(short_blocks(stale, 3)));
  board.fill_table({{"PIC", "800", "600", "256"}});

  board.annotate(32);
  // Compared inside EXPECT_TRUE, so that a failure does not print both of these long files.
  EXPECT_TRUE(board.read("DIR1") == crlf_lines(short_blocks(current, kBlocksBeyondHeld)));
  EXPECT_EQ(board.read("DIR2"), crlf_lines({entry_of(40) + blanks(25) + kTag800}));
  EXPECT_EQ(board.read("DIR3"), crlf_lines(short_blocks(current, 3)));
  EXPECT_FALSE(board.scratch.exists("PIXTAL.$$3"));
}

// The DIR file names up to the first blank line replace whatever list the run held before.
TEST(ReadDirList, TakesTheNamesUpToTheFirstBlankLine) {
  // A line is blank when nothing is left after its trailing blanks are dropped. A tab is not a
  // blank, so "\t" is a name and the list goes on after it. Leading blanks stay part of the name,
  // and a last name without a line end still counts. The byte-order mark is a literal of its own
  // because "d" is a hexadecimal digit: in one literal with "dir1" it would be read as part of the
  // last escape.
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
    EXPECT_EQ(read_dir_names("DIRS.LST"), c.names);
  }
}

// The corpus CD alone has 602 DIR files: no count of names stops the run.
TEST(ReadDirList, AnyNumberOfNamesIsTaken) {
  Board board;
  std::vector<std::string> names;
  for (int k = 1; k <= 602; ++k) names.push_back("DIR" + std::to_string(k));
  // The blank line after the 602 names ends the list, so DIR603 must not be counted. This also
  // shows that the end is still found behind a long list.
  board.write("DIRS.LST", crlf_lines(names) + "\r\nDIR603\r\n");
  const std::vector<std::string> read = read_dir_names("DIRS.LST");
  // ASSERT, because back() on an empty vector is undefined and must not be reached.
  ASSERT_EQ(read.size(), 602u);
  EXPECT_EQ(read.back(), "DIR602");
}

TEST(AnnotateDirFiles, ProgressLines) {
  Board board;
  board.write("DIRS.LST", "DIR1\r\nEMPTY\r\n");
  // With the entry added below, the file has 12346 lines. The count shown while it is read is
  // therefore five digits wide, longer than the "DONE" written over it at the end.
  std::vector<std::string> lines(12345, "Header");
  lines.push_back(entry_of(50));
  board.write("DIR1", crlf_lines(lines));
  // 18 bytes with its line end and no GIF entry, so it is reported as empty although it holds
  // text, and the screen shows neither a "DONE" nor a line count for it.
  board.write("EMPTY", crlf_lines({"Nothing here yet"}));
  board.fill_table(kPic);
  Console& console = board.console;
  // The duplicate scan ends its own line.
  console.print_line("Scanning for duplicates:" + blanks(45) + "DONE");

  board.annotate(32);
  const Screen& screen = console.screen();
  // The blanks are counted so that "DONE" starts in column 70 whatever the text before it: 24 +
  // 45, 39 + 30, 25 + 44 and 21 + 48 are all 69. The empty strings are blank rows of the screen,
  // and their number matters as much as the texts.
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
  // Screen rows are numbered from 1 and the vector from 0, hence the + 1.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(screen.row_text(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
  // "DONE" and six blanks wiped out the count " 12346 ".
  for (int column = 74; column <= 77; ++column) EXPECT_EQ(screen.cell(7, column).byte, ' ');
  // The cursor waits at the start of the twelfth row, the last and still empty one of the list
  // above, so whatever the run prints next begins on a fresh line.
  EXPECT_EQ(console.row(), 12);
  EXPECT_EQ(console.column(), 1);
}

}  // namespace
