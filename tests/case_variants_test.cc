// Names of other spellings, through the real executables: a DIR file beside a file of another
// spelling (DIR1, listed, and dir1, the sysop's notes) is the one changed; case variants of a
// picture are duplicates; the files the programs make under their own names never land on a file
// of another spelling.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "tests/support/gif_files.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::BoardFiles;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_board;

// The tests compare this text whole, so a single byte written to the wrong spelling shows.
const std::string kNotes = "Notes of the sysop: call Bob about the CD-ROM\r\n";
// The bar stands in column 32 and the bracket in column 34, which makes this a continuation line
// of the entry above it, not an entry of its own.
const std::string kTagLine = std::string(31, ' ') + "| [640x480x256]";

std::string entry_line() {
  return "SUNSET.GIF       2000  05-01-93  Sunset over the lake";
}

// One picture, the DIR file DIR1 as given and the sysop's notes dir1 beside it.
BoardFiles board_with(const std::string& dir1) {
  // DIR1 and dir1 must be two files here, so these tests need a file system that tells upper from
  // lower case.
  return {testing_support::configuration_lines("0", {"PICS"}, "Pictures"),
          {"DIR1"},
          {},
          {{"PICS/SUNSET.GIF", gif_bytes(640, 480, packed_for_colours(256), 2000)},
           {"DIR1", dir1},
           {"dir1", kNotes}}};
}

TEST(CaseVariants, PixOffRebuildsTheListedDirFileAndLeavesTheOtherSpelling) {
  ScratchDir dir;
  write_board(dir.path(), board_with(crlf_lines({entry_line(), kTagLine})));
  // The input answers Y twice. An N to the question about a backup would end the run with DIR1
  // untouched, and the test would then fail on the tag line still being there.
  RunResult result = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, dir.path(), "yy");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("DIR1"), crlf_lines({entry_line()}));
  EXPECT_EQ(dir.read("dir1"), kNotes);
  EXPECT_FALSE(dir.exists("tempfile.$$$"));
}

TEST(CaseVariants, PixtalAnnotatesTheListedDirFileAndLeavesTheOtherSpelling) {
  ScratchDir dir;
  write_board(dir.path(), board_with(crlf_lines({entry_line()})));
  RunResult result =
      testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, dir.path(), {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(dir.read("DIR1"), crlf_lines({entry_line()})) << "DIR1 got no tag";
  // The entry itself says nothing of the picture's size, so 640x480 can have come only from the
  // run. The exact layout of the tag is left open.
  EXPECT_NE(dir.read("DIR1").find("640x480"), std::string::npos) << dir.read("DIR1");
  EXPECT_EQ(dir.read("dir1"), kNotes);
}

TEST(CaseVariants, OfAPictureAreBothListedAsDuplicates) {
  ScratchDir dir;
  write_board(dir.path(), board_with(crlf_lines({entry_line()})));
  // The second picture differs in size and colours from SUNSET.GIF, so that the lines of the
  // duplicates list can be told apart below.
  dir.write("PICS/sunset.gif", gif_bytes(320, 200, packed_for_colours(16), 2000));
  RunResult result =
      testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, dir.path(), {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string list = dir.read("PIXTAL.DUP");
  // Two line ends mean one line for each spelling, with no heading and no repeats.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  EXPECT_NE(list.find("[640x480x256]"), std::string::npos) << list;
  EXPECT_NE(list.find("[320x200x16]"), std::string::npos) << list;
  // The entry SUNSET.GIF matches the spelling of one picture exactly, and still gets no tag: once
  // case variants exist, the name counts as ambiguous.
  EXPECT_EQ(dir.read("DIR1"), crlf_lines({entry_line()})) << "an ambiguous name got a tag";
  EXPECT_NE(result.output.find("Duplicate GIF files were found"), std::string::npos);
}

// The sysop's own files under other spellings of the programs' names: a wrapper script named
// pixtal, notes and lists of their own.
const char* const kOtherSpellings[] = {"pixtal",     "pixtalg",    "pixtal.bad", "pixtal.dup",
                                       "pixtal.$$1", "pixtal.$$2", "pixtal.$$3"};

TEST(OwnNames, PixtalMakesItsFilesUnderExactlyTheirNames) {
  ScratchDir dir;
  write_board(dir.path(),
              board_with(crlf_lines({entry_line(), "DUP.GIF          1000  05-01-93  Twice"})));
  // This replaces the configuration write_board has just made, which names PICS alone, so it must
  // come after that call.
  dir.write("PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM", "ANSI",
                                      "PICS", "MORE"}));
  dir.write("PICS/DUP.GIF", gif_bytes(800, 600, packed_for_colours(256), 1000));
  dir.write("MORE/DUP.GIF", gif_bytes(640, 400, packed_for_colours(256), 1000));
  dir.write("PICS/BROKEN.GIF", std::string(900, 'x'));
  // Each file holds its own name, so a file that was overwritten by another of the set would show
  // as well.
  for (const char* name : kOtherSpellings) dir.write(name, std::string("#!/bin/sh\n# ") + name);
  ASSERT_EQ(chmod(dir.at("pixtal").c_str(), 0755), 0);
  RunResult result =
      testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, dir.path(), {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* name : kOtherSpellings)
    EXPECT_EQ(dir.read(name), std::string("#!/bin/sh\n# ") + name) << name;
  struct stat st;
  ASSERT_EQ(stat(dir.at("pixtal").c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and keeps the permissions, which a file deleted
  // and made anew under the name pixtal would probably not have kept.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP"})
    EXPECT_TRUE(dir.exists(name)) << name;
  // The work files are gone after the run, while the loop above has shown that their lower-case
  // namesakes are still there: the clearing up goes by exact name too.
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3"})
    EXPECT_FALSE(dir.exists(name)) << name;
  EXPECT_NE(dir.read("PIXTAL.BAD").find("BROKEN"), std::string::npos);
  // The two DUP.GIF pictures are 800x600 and 640x400, so this size can belong only to SUNSET.GIF.
  EXPECT_NE(dir.read("DIR1").find("640x480"), std::string::npos) << dir.read("DIR1");
}

TEST(OwnNames, PixOffMakesItsWorkFileUnderExactlyItsName) {
  ScratchDir dir;
  write_board(dir.path(), board_with(crlf_lines({entry_line(), kTagLine})));
  // Neither this name nor the next is tempfile.$$$ in another case: one lacks the extension, the
  // other has a dollar sign too few. They must not stop the run, unlike TEMPFILE.$$$ in the next
  // test.
  dir.write("tempfile", kNotes);
  dir.write("Tempfile.$$", kNotes);
  RunResult result = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, dir.path(), "yy");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("DIR1"), crlf_lines({entry_line()}));
  EXPECT_EQ(dir.read("tempfile"), kNotes);
  EXPECT_EQ(dir.read("Tempfile.$$"), kNotes);
  EXPECT_FALSE(dir.exists("tempfile.$$$"));
}

// Any spelling of the work file may be a DIR file's only copy from an interrupted run.
TEST(OwnNames, PixOffRefusesToStartBesideAnySpellingOfItsWorkFile) {
  ScratchDir dir;
  const std::string tagged = crlf_lines({entry_line(), kTagLine});
  write_board(dir.path(), board_with(tagged));
  // The file holds the tagged text, as a copy left by an interrupted run might, and must survive
  // unchanged.
  dir.write("TEMPFILE.$$$", tagged);
  RunResult result = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, dir.path(), "yy");
  EXPECT_EQ(result.status, 1) << result.output;
  // The message gives the spelling found in the folder, not the program's own lower-case one, so
  // the sysop can find the file.
  EXPECT_NE(result.output.find("ERROR: TEMPFILE.$$$ already exists."), std::string::npos);
  // The tag line is still there although both answers were Y: the refusal comes before any DIR
  // file is rewritten.
  EXPECT_EQ(dir.read("DIR1"), tagged);
  EXPECT_EQ(dir.read("TEMPFILE.$$$"), tagged);
}

}  // namespace
