// A DIR file whose tags do not change is not rewritten, by either program: it keeps its bytes
// (LF line ends, trailing blanks, a last line without its line end, the holes of a sparse file),
// its inode, its time and its disk use. One whose tags change is written as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::dir_entry;
using testing_support::executable;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr off_t kSparseSize = 16 << 20;

// What a rewrite would change: content, inode, time of last change, disk use.
struct Kept {
  std::string bytes;
  ino_t inode;
  timespec modified;
  blkcnt_t blocks;
};

Kept kept_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {testing_support::read_file(path), st.st_ino, st.st_mtim, st.st_blocks};
}

void expect_kept(const Kept& before, const std::string& path) {
  const Kept now = kept_of(path);
  EXPECT_TRUE(now.bytes == before.bytes) << path << " changed its bytes";
  EXPECT_EQ(now.inode, before.inode) << path;
  EXPECT_EQ(now.modified.tv_sec, before.modified.tv_sec) << path;
  EXPECT_EQ(now.modified.tv_nsec, before.modified.tv_nsec) << path;
  EXPECT_EQ(now.blocks, before.blocks) << path << " uses more of the disk";
}

// A file of one header line and then only a hole, dated in 1993.
void write_sparse(const std::string& path) {
  testing_support::write_file(path, "Pictures on the CD-ROM\r\n");
  ASSERT_EQ(truncate(path.c_str(), kSparseSize), 0);
}

void set_old_time(const std::string& path) {
  const timespec times[2] = {{736214400, 0}, {736214400, 0}};  // 1993-05-01
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The entry with its current tag ending in column 78.
std::string tagged_entry() {
  std::string line = dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset");
  return line + std::string(78 - line.size() - 13, ' ') + "[640x480x256]";
}

void write_board(const ScratchDir& board, const std::string& lf_dir_file) {
  write_picture(board, {"PICS/SUNSET.GIF", 640, 480, 256, 2000, 1993, 5, 1});
  testing_support::write_board(
      board.path(), {testing_support::configuration_lines("0", {"PICS"}),
                     {"LF", "SPARSE", "CHANGES"},
                     {},
                     {{"LF", lf_dir_file},
                      {"CHANGES", dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sun") + "   \n" +
                                      std::string(31, ' ') + "| [1x1x2]\n"}}});
  write_sparse(board.at("SPARSE"));
  for (const char* name : {"LF", "SPARSE", "CHANGES"}) set_old_time(board.at(name));
}

TEST(UnchangedTags, TheDirFileKeepsItsBytesInodeTimeAndDiskUse) {
  struct Case {
    const char* program;
    std::string lf_dir_file;  // its tags as the program leaves them
    std::string changed;      // CHANGES as the program leaves it
  } cases[] = {
      {"pixtal", "A header with blanks after it   \n" + tagged_entry() + "  \nThe last line  ",
       dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sun") + "\r\n" + std::string(31, ' ') +
           "| [640x480x256]\r\n"},
      {"pix-off",
       "A header with blanks after it   \n" + dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset") +
           "  \nThe last line  ",
       dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sun") + "   \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ScratchDir board;
    write_board(board, c.lf_dir_file);
    const Kept lf = kept_of(board.at("LF"));
    const Kept sparse = kept_of(board.at("SPARSE"));
    const RunResult result = c.program == std::string("pixtal")
                                 ? testing_support::run_pixtal(board)
                                 : testing_support::run(executable("pix-off"), {"PIXTALO.CFG"},
                                                        board.path(), "yy", {"TZ=UTC"});
    ASSERT_EQ(result.status, 0) << result.output;
    expect_kept(lf, board.at("LF"));
    expect_kept(sparse, board.at("SPARSE"));
    // Its tags change: written as before, with CR LF line ends (pixtal also takes the trailing
    // blanks off).
    EXPECT_EQ(board.read("CHANGES"), c.changed);
  }
}

}  // namespace
