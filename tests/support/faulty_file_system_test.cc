// The faulty file system: it counts every primitive, fails exactly the chosen one, stops at the
// chosen one before it happens, and keeps which files hold unsynced writes.
#include "tests/support/faulty_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/real_file_system.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

// Wraps the real file system over a scratch folder and checks what the wrapper tells about the
// calls made through it. A fault or stop is set before the calls it is to hit, and its number
// counts the operations of that one wrapper, so a new wrapper starts again from 1. The first two
// tests look at the operation that faulted, the third at the files whose writes are still
// unsynced.
TEST(FaultyFileSystem, FailsExactlyTheChosenOperationAndPassesTheOthersOn) {
  ScratchDir scratch;
  scratch.write("A", "abc");
  RealFileSystem real;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    FaultyFileSystem faulty(real);
    faulty.fail_at(n, EIO);
    FileStatus st;
    const bool found = faulty.status(HostPath(scratch.at("A")), true, st);  // 1
    const int fd = faulty.open(HostPath(scratch.at("A")), OpenMode::read);  // 2
    char bytes[3];
    const std::int64_t got = fd >= 0 ? faulty.read(fd, bytes, 3) : -2;  // 3
    // Copied before the close below, which may change errno.
    const int error = errno;
    if (fd >= 0) faulty.close(fd);
    EXPECT_EQ(found, n != 1);
    EXPECT_EQ(fd >= 0, n != 2);
    if (n == 3) {
      EXPECT_EQ(got, -1);
      EXPECT_EQ(error, EIO);
    }
    // A failed operation is counted too. With n = 2 there is no descriptor, so read and close are
    // skipped and the count ends at 2; otherwise status, open, read and close make 4.
    EXPECT_EQ(faulty.operations(), n == 2 ? 2 : 4);
    EXPECT_EQ(faulty.faulted(), n == 1   ? "status " + scratch.at("A")
                                : n == 2 ? "open " + scratch.at("A")
                                         : std::string("read "));
  }
}

TEST(FaultyFileSystem, StopsBeforeTheChosenOperationHappens) {
  ScratchDir scratch;
  scratch.write("A", "old");
  RealFileSystem real;
  FaultyFileSystem faulty(real);
  struct Stopped {};
  // Throwing leaves the wrapper without ending the test process, so the folder can be looked at
  // afterwards.
  faulty.stop_at(2, [] { throw Stopped{}; });
  EXPECT_TRUE(faulty.rename(HostPath(scratch.at("A")), HostPath(scratch.at("B"))));  // 1
  EXPECT_THROW(faulty.remove(HostPath(scratch.at("B"))), Stopped);                   // 2
  EXPECT_TRUE(scratch.exists("B"));
  EXPECT_EQ(faulty.faulted(), "remove " + scratch.at("B"));
}

TEST(FaultyFileSystem, KeepsTheFilesWrittenSinceTheirLastSync) {
  ScratchDir scratch;
  scratch.write("OLD", "kept");
  RealFileSystem real;
  FaultyFileSystem faulty(real);
  const int synced = faulty.open(HostPath(scratch.at("NEW")), OpenMode::create);
  const int appended = faulty.open(HostPath(scratch.at("OLD")), OpenMode::append);
  ASSERT_GE(synced, 0);
  ASSERT_GE(appended, 0);
  EXPECT_TRUE(faulty.write(synced, "whole"));
  EXPECT_TRUE(faulty.sync(synced));
  EXPECT_TRUE(faulty.write(appended, " and more"));
  // A sync only started makes nothing durable.
  EXPECT_TRUE(faulty.start_sync(appended));
  FileStatus st;
  ASSERT_TRUE(real.status_of(appended, st));
  faulty.close(synced);
  faulty.close(appended);
  const auto unsynced = faulty.unsynced();
  // NEW was synced after its last write and has dropped out; closing OLD does not take it off the
  // list.
  ASSERT_EQ(unsynced.size(), 1u);
  EXPECT_EQ(unsynced[0].inode, st.inode);
  EXPECT_EQ(unsynced[0].synced_length, 4u);  // its length before the run wrote to it
}

}  // namespace
}  // namespace dos
