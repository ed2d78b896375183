// The real file system's open for reading, which never waits: a FIFO in a file's place opens at
// once and shows what it is; a regular file opens and reads as with a plain open.
#include "files/real_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

// Ends the test binary, rather than hanging it, should an open wait after all.
struct OpenBound {
  OpenBound() { alarm(20); }
  ~OpenBound() { alarm(0); }
};

TEST(RealFileSystem, OpensWithoutWaitingAndTellsAFifoFromAFile) {
  ScratchDir scratch;
  scratch.write("PIC.GIF", "GIF89a");
  ASSERT_EQ(mkfifo(scratch.at("PIPE.GIF").c_str(), 0600), 0);
  RealFileSystem real;
  const int folder = real.open_folder(HostPath(scratch.path()));
  ASSERT_GE(folder, 0);
  struct Case {
    const char* name;
    FileKind kind;
    std::int64_t bytes;
  };
  for (const Case& c :
       {Case{"PIC.GIF", FileKind::regular, 6}, Case{"PIPE.GIF", FileKind::other, 0}}) {
    SCOPED_TRACE(c.name);
    OpenBound bound;
    const int file = real.open_in(folder, c.name, OpenMode::read);
    ASSERT_GE(file, 0);
    FileStatus st;
    ASSERT_TRUE(real.status_of(file, st));
    EXPECT_EQ(st.kind, c.kind);
    if (c.kind == FileKind::regular) {
      char bytes[16];
      EXPECT_EQ(real.read(file, bytes, sizeof bytes), c.bytes);
    }
    real.close(file);
  }
  real.close(folder);
}

}  // namespace
}  // namespace dos
