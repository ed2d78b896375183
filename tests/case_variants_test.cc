// A DIR file beside a file of another spelling of its name (DIR1, listed, and dir1, the sysop's
// notes), through the real executables: the DIR file listed is the one changed, the other is
// untouched.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kNotes = "Notes of the sysop: call Bob about the CD-ROM\r\n";
const std::string kTagLine = std::string(31, ' ') + "| [640x480x256]";

std::string entry_line() {
  return "SUNSET.GIF        2000  05-01-93  Sunset over the lake";
}

void write_board(const ScratchDir& dir, const std::string& dir1) {
  dir.write("PIXTAL.CFG",
            crlf_lines({"PIXTALO.CFG", "Pictures", "0", "32", "Sub", "IBM", "ANSI", "PICS"}));
  dir.write("PIXTALO.CFG", crlf_lines({"DIR1"}));
  dir.write("PICS/SUNSET.GIF", gif_bytes(640, 480, packed_for_colours(256), 2000));
  dir.write("DIR1", dir1);
  dir.write("dir1", kNotes);
}

TEST(CaseVariants, PixOffRebuildsTheListedDirFileAndLeavesTheOtherSpelling) {
  ScratchDir dir;
  write_board(dir, crlf_lines({entry_line(), kTagLine}));
  RunResult result = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, dir.path(), "yy");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("DIR1"), crlf_lines({entry_line()}));
  EXPECT_EQ(dir.read("dir1"), kNotes);
  EXPECT_FALSE(dir.exists("tempfile.$$$"));
}

TEST(CaseVariants, PixtalAnnotatesTheListedDirFileAndLeavesTheOtherSpelling) {
  ScratchDir dir;
  write_board(dir, crlf_lines({entry_line()}));
  RunResult result =
      testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, dir.path(), {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(dir.read("DIR1"), crlf_lines({entry_line()})) << "DIR1 got no tag";
  EXPECT_NE(dir.read("DIR1").find("640x480"), std::string::npos) << dir.read("DIR1");
  EXPECT_EQ(dir.read("dir1"), kNotes);
}

}  // namespace
