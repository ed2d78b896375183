// A matched file as the lister reads it, on small files written in the test: the outcome, the
// mark of a GIF cut short, size and date from the opened file, and what is never read (a FIFO, a
// device, a folder, directly or through a link).
#include "lister/gif_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::gif_bytes;
using testing_support::ScratchDir;
using Outcome = GifFile::Outcome;

// A GIF of `size` bytes whose last byte is `last` (a header of 13 bytes, then zero bytes).
std::string gif_ending(std::size_t size, char last) {
  std::string bytes = gif_bytes(640, 480, 0xF7, size);
  bytes.back() = last;
  return bytes;
}

std::string padded(std::string bytes, char padding, std::size_t count) {
  return bytes.append(count, padding);
}

// Ends the test binary, rather than hanging it, should an open wait after all.
struct OpenBound {
  OpenBound() { alarm(20); }
  ~OpenBound() { alarm(0); }
};

struct FileCase {
  const char* what;
  std::string bytes;
  Outcome outcome;
  bool cut_short = false;
};

const FileCase kCases[] = {
    {"whole, no padding", gif_ending(1000, 0x3B), Outcome::gif},
    {"whole, 14 bytes", gif_ending(14, 0x3B), Outcome::gif},
    {"whole, 141 bytes (read in one go)", gif_ending(141, 0x3B), Outcome::gif},
    {"whole, 142 bytes (header and end apart)", gif_ending(142, 0x3B), Outcome::gif},
    {"whole, padded with Ctrl-Z to 1024", padded(gif_ending(1000, 0x3B), 0x1A, 24), Outcome::gif},
    {"whole, padded with NUL to 1024", padded(gif_ending(1000, 0x3B), '\0', 24), Outcome::gif},
    {"whole, padded with Ctrl-Z to 1152 (127 bytes)", padded(gif_ending(1025, 0x3B), 0x1A, 127),
     Outcome::gif},
    {"whole, 1023 bytes of a 1 KiB block's padding", padded(gif_ending(5000, 0x3B), 0x1A, 1023),
     Outcome::gif},
    {"a header only: 13 bytes", gif_bytes(640, 480, 0xF7, 13), Outcome::gif, true},
    {"a header whose last byte is 0x3B", gif_ending(13, 0x3B), Outcome::gif, true},
    {"a header whose last byte is 0x3B, then NUL", padded(gif_ending(13, 0x3B), '\0', 100),
     Outcome::gif, true},
    {"cut short, small", gif_ending(100, 0x07), Outcome::gif, true},
    {"cut short, large", gif_ending(100000, 0x07), Outcome::gif, true},
    {"cut short, then Ctrl-Z padding", padded(gif_ending(1000, 0x07), 0x1A, 24), Outcome::gif,
     true},
    {"all zero after the header", gif_ending(5000, 0), Outcome::gif, true},
    {"padding beyond 1 KiB", padded(gif_ending(5000, 0x3B), 0x1A, 1024), Outcome::gif, true},
    {"a text file", "This is not a picture.\r\n", Outcome::not_gif},
    {"an empty file", "", Outcome::not_gif},
    {"twelve bytes of a header", gif_bytes(640, 480, 0xF7, 13).substr(0, 12), Outcome::not_gif},
};

class GifFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = dos::file_system().open_folder(dos::HostPath(scratch_.path()));
    ASSERT_GE(folder_, 0);
  }
  void TearDown() override { dos::file_system().close(folder_); }
  GifFile read(const std::string& name, dos::FileKind kind = dos::FileKind::unknown) {
    OpenBound bound;
    return read_gif_file(folder_, name, kind, name);
  }
  ScratchDir scratch_;
  int folder_ = -1;
};

TEST_F(GifFileTest, TellsAWholeGifFromOneCutShort) {
  for (const FileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    scratch_.write("PIC.GIF", c.bytes);
    for (dos::FileKind kind : {dos::FileKind::regular, dos::FileKind::unknown}) {
      const GifFile file = read("PIC.GIF", kind);
      ASSERT_EQ(file.outcome, c.outcome);
      EXPECT_EQ(file.size, c.bytes.size());
      if (c.outcome == Outcome::gif) {
        EXPECT_EQ(file.cut_short, c.cut_short);
        EXPECT_EQ(file.info.width, 640);
      }
    }
  }
}

TEST_F(GifFileTest, SizeAndDateFromTheFile) {
  scratch_.write("PIC.GIF", gif_ending(2000, 0x3B));
  const timespec times[2] = {{644220000, 0}, {644220000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, scratch_.at("PIC.GIF").c_str(), times, 0), 0);
  const GifFile file = read("PIC.GIF", dos::FileKind::regular);
  EXPECT_EQ(file.size, 2000u);
  EXPECT_EQ(file.modified, 644220000);
}

// Nothing that is not a regular file is listed, whatever the folder said it was; a link to a
// FIFO is not even opened, a FIFO in a file's place is opened without waiting and not read.
TEST_F(GifFileTest, OnlyARegularFileIsListed) {
  scratch_.write("PIC.GIF", gif_ending(1000, 0x3B));
  ASSERT_EQ(mkfifo(scratch_.at("PIPE.GIF").c_str(), 0600), 0);
  scratch_.make_dir("DIR.GIF");
  std::filesystem::create_symlink("PIC.GIF", scratch_.at("LINK.GIF"));
  std::filesystem::create_symlink("PIPE.GIF", scratch_.at("TOPIPE.GIF"));
  std::filesystem::create_symlink("/dev/null", scratch_.at("DEVICE.GIF"));
  std::filesystem::create_symlink("GONE.GIF", scratch_.at("DANGLING.GIF"));
  struct Case {
    const char* name;
    Outcome outcome;
  };
  for (const Case& c :
       {Case{"LINK.GIF", Outcome::gif}, Case{"PIPE.GIF", Outcome::not_a_file},
        Case{"DIR.GIF", Outcome::not_a_file}, Case{"TOPIPE.GIF", Outcome::not_a_file},
        Case{"DEVICE.GIF", Outcome::not_a_file}, Case{"DANGLING.GIF", Outcome::not_a_file},
        Case{"GONE.GIF", Outcome::not_a_file}}) {
    SCOPED_TRACE(c.name);
    // As the folder said, and as it might have said before the file was replaced.
    for (dos::FileKind kind : {dos::FileKind::regular, dos::FileKind::link, dos::FileKind::unknown})
      EXPECT_EQ(read(c.name, kind).outcome, c.outcome);
  }
}

TEST_F(GifFileTest, AFileThatCannotBeOpenedIsSaidSo) {
  if (geteuid() == 0) GTEST_SKIP() << "as root every file can be opened";
  scratch_.write("LOCKED.GIF", gif_ending(1000, 0x3B));
  ASSERT_EQ(chmod(scratch_.at("LOCKED.GIF").c_str(), 0), 0);
  EXPECT_EQ(read("LOCKED.GIF", dos::FileKind::regular).outcome, Outcome::cannot_open);
}

int open_descriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  while (readdir(dir)) ++count;
  closedir(dir);
  return count;
}

TEST_F(GifFileTest, LeavesNoFileOpen) {
  scratch_.write("A.GIF", gif_ending(1000, 0x3B));
  scratch_.write("B.TXT", "text");
  ASSERT_EQ(mkfifo(scratch_.at("C.GIF").c_str(), 0600), 0);
  const int before = open_descriptors();
  for (int i = 0; i < 50; ++i)
    for (const char* name : {"A.GIF", "B.TXT", "C.GIF", "D.GIF"}) read(name);
  EXPECT_EQ(open_descriptors(), before);
}

}  // namespace
