// The tags in DIR files as a sysop sees them, through the real pixtal and pix-off on a small
// board: an entry whose description holds a "|", a file tagged the old way, colour codes, a line
// longer than 78 characters, size fields, a one-entry DIR file, resolution lines an earlier tool
// wrote, and a replaced picture. Each DIR file is compared byte for byte; a second run touches
// none; pix-off gives every one back as pix-off alone would leave it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::RunResult;
using testing_support::ScratchDir;

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

const std::string kA = "A.GIF        1000  05-26-90  First picture";
const std::string kB = "B.GIF        1000  05-26-90  Second | with a bar";
const std::string kC = "C.ZIP        1000  05-26-90  An archive";
const std::string kSun = "SUN.GIF          5000  05-01-93  Sunset";
const std::string kOtherSun = "SUN.GIF          4999  05-01-93  Another sunset, elsewhere";
const std::string kLong =
    "B.GIF        1000  05-26-90  Second picture, whose description runs past column 78";
const std::string kTagLine = blanks(31) + "|" + blanks(33);
// A resolution line as an earlier tool wrote it, which pix-off removes: it is its block's tag.
const std::string kColumn34 = blanks(31) + "| ";

struct DirCase {
  std::string name;
  std::string input;
  std::string expected;  // after pixtal
};

// The board's DIR files: before pixtal, and after it with A 640 x 480, B 800 x 600, SUN 640 x 480.
std::vector<DirCase> dir_cases() {
  return {
      {"BARS", crlf_lines({kA, kB, kC}),
       crlf_lines({kA + blanks(23) + "[640x480x256]", kB + blanks(17) + "[800x600x256]", kC})},
      {"OLDWAY", crlf_lines({kA, kB + blanks(17) + "[640x480x256]", kC}),
       crlf_lines({kA + blanks(23) + "[640x480x256]", kB + blanks(17) + "[800x600x256]", kC})},
      {"COLOURS", crlf_lines({"@X0E   Pictures of the board", "@X0F" + kA, "@X07" + kC}),
       crlf_lines({"@X0E   Pictures of the board", "@X0F" + kA + blanks(23) + "[640x480x256]",
                   "@X07" + kC})},
      {"LONG", crlf_lines({kLong, kA + "   "}),
       crlf_lines({kLong, kTagLine + "[800x600x256]", kA + blanks(23) + "[640x480x256]"})},
      {"SIZES", crlf_lines({kOtherSun, kSun}),
       crlf_lines({kOtherSun, kSun + blanks(26) + "[640x480x256]"})},
      {"ONE", crlf_lines({kSun}), crlf_lines({kSun + blanks(26) + "[640x480x256]"})},
      {"OLDTOOL", crlf_lines({kB, kColumn34 + "[800x600x256]", kSun, kColumn34 + "[320x200x16]"}),
       crlf_lines({kB, kColumn34 + "[800x600x256]", kSun, kColumn34 + "[640x480x256]"})},
  };
}

struct Identity {
  ino_t inode;
  timespec modified;
};

Identity identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim};
}

class DirTags : public testing::Test {
 protected:
  void SetUp() override {
    board_.write("PIXTAL.CFG",
                 crlf_lines({"PIXTALO.CFG", "Pictures", "0", "32", "Sub", "IBM", "ANSI", "PICS"}));
    std::vector<std::string> names;
    for (const DirCase& c : dir_cases()) {
      board_.write(c.name, c.input);
      names.push_back(c.name);
    }
    board_.write("PIXTALO.CFG", crlf_lines(names));
    picture("A", 640, 480, 1000);
    picture("B", 800, 600, 1000);
    picture("SUN", 640, 480, 5000);
  }

  void picture(const std::string& name, int width, int height, std::size_t size) {
    board_.write("PICS/" + name + ".GIF",
                 gif_bytes(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                           packed_for_colours(256), size));
  }

  void pixtal() {
    RunResult run =
        testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board_.path(), {}, {"TZ=UTC"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
  }

  ScratchDir board_;
};

TEST_F(DirTags, EachEntryGetsItsOwnTagAndASecondRunTouchesNothing) {
  ASSERT_NO_FATAL_FAILURE(pixtal());
  std::map<std::string, Identity> before;
  for (const DirCase& c : dir_cases()) {
    EXPECT_EQ(board_.read(c.name), c.expected) << c.name;
    before[c.name] = identity(board_.at(c.name));
  }
  ASSERT_NO_FATAL_FAILURE(pixtal());
  for (const DirCase& c : dir_cases()) {
    EXPECT_EQ(board_.read(c.name), c.expected) << c.name;
    const Identity now = identity(board_.at(c.name));
    EXPECT_EQ(now.inode, before[c.name].inode) << c.name;
    EXPECT_EQ(now.modified.tv_sec, before[c.name].modified.tv_sec) << c.name;
    EXPECT_EQ(now.modified.tv_nsec, before[c.name].modified.tv_nsec) << c.name;
  }
}

TEST_F(DirTags, AReplacedPictureLeavesOneTagAndPixOffGivesTheFilesBack) {
  ASSERT_NO_FATAL_FAILURE(pixtal());
  picture("A", 1024, 768, 1000);
  ASSERT_NO_FATAL_FAILURE(pixtal());
  const std::string a = kA + blanks(22) + "[1024x768x256]";
  EXPECT_EQ(board_.read("BARS"), crlf_lines({a, kB + blanks(17) + "[800x600x256]", kC}));
  EXPECT_EQ(board_.read("COLOURS"),
            crlf_lines({"@X0E   Pictures of the board", "@X0F" + a, "@X07" + kC}));
  EXPECT_EQ(board_.read("LONG"), crlf_lines({kLong, kTagLine + "[800x600x256]", a}));
  EXPECT_EQ(board_.read("OLDTOOL"),
            crlf_lines({kB, kColumn34 + "[800x600x256]", kSun, kColumn34 + "[640x480x256]"}));

  RunResult run = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, board_.path(), "yy");
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const DirCase& c : dir_cases()) {
    std::string expected = c.name == "OLDWAY" ? crlf_lines({kA, kB, kC}) : c.input;
    if (c.name == "LONG") expected = crlf_lines({kLong, kA});    // its trailing blanks are gone
    if (c.name == "OLDTOOL") expected = crlf_lines({kB, kSun});  // as pix-off alone leaves it
    EXPECT_EQ(board_.read(c.name), expected) << c.name;
  }
}

// One rule for long lines: a line of up to 64 KiB (65,536 bytes before its line end) is read
// whole, and an entry that long gets its tag on a tag line below it; a longer line is too long to
// be held, is part of no description and passes through unchanged, so it gets no tag.
TEST_F(DirTags, AnEntryLineOf64KiBIsTaggedALongerOnePassesThrough) {
  const std::string held = kA + std::string(65536 - kA.size(), 'w');
  const std::string longer = held + "w";
  board_.write("BARS", crlf_lines({held, longer}));
  ASSERT_NO_FATAL_FAILURE(pixtal());
  EXPECT_EQ(board_.read("BARS"), crlf_lines({held, kTagLine + "[640x480x256]", longer}));
}

}  // namespace

// A DIR file that the list names twice, or under a second spelling, is done at each line as the
// file that the line before left: one clean block each time, no caution, the same tags.
TEST_F(DirTags, ADirFileListedTwiceIsDoneCleanlyEachTime) {
  board_.write("PIXTALO.CFG", crlf_lines({"BARS", "BARS", ".\\BARS"}));
  RunResult run =
      testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board_.path(), {}, {"TZ=UTC"});
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.find("Caution:  DIR file"), std::string::npos) << run.output;
  std::size_t blocks = 0;
  for (std::size_t at = run.output.find("Processing DIR file"); at != std::string::npos;
       at = run.output.find("Processing DIR file", at + 1)) {
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_NE(line.find("DONE"), std::string::npos) << line;
    ++blocks;
  }
  EXPECT_EQ(blocks, 3U) << run.output;
  EXPECT_EQ(board_.read("BARS"), dir_cases().front().expected);

  RunResult off = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, board_.path(), "yy");
  ASSERT_EQ(off.status, 0) << off.output << off.errors;
  std::size_t renames = 0;
  for (std::size_t at = off.output.find("Renaming "); at != std::string::npos;
       at = off.output.find("Renaming ", at + 1))
    ++renames;
  EXPECT_EQ(renames, 3U) << off.output;
  EXPECT_EQ(board_.read("BARS"), dir_cases().front().input);
}
