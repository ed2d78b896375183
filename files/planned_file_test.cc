// The plan of a file: resolved to the real file behind it, every fault that stops the run named,
// every reason the run may not replace it told, links followed only when their maker may.
#include "files/planned_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "files/real_file_system.h"
#include "process/fault.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

std::string fault_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& f) {
    return f.what();
  }
  return "(no fault)";
}

std::string real(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "(none)";
}

TEST(PlanFile, GivesTheRealFileOrNamesWhatIsWrong) {
  ScratchDir scratch;
  scratch.write("REAL/DIR1.TXT", "lines\r\n");
  ASSERT_EQ(symlink("REAL/DIR1.TXT", scratch.at("LINK").c_str()), 0);
  ASSERT_EQ(symlink("NOWHERE", scratch.at("DANGLING").c_str()), 0);
  ASSERT_EQ(mkfifo(scratch.at("FIFO").c_str(), 0644), 0);
  scratch.make_dir("FOLDER");
  const std::string file = scratch.at("REAL/DIR1.TXT");
  const PlannedFile plain = plan_file(file);
  EXPECT_EQ(plain.name, file);
  EXPECT_EQ(plain.path.text(), file);
  EXPECT_EQ(plain.target.text(), file);
  EXPECT_EQ(plain.status.size, 7u);
  EXPECT_TRUE(plain.may_rewrite()) << plain.refusal;
  EXPECT_TRUE(still_planned(plain));
  const PlannedFile linked = plan_file(scratch.at("LINK"));
  EXPECT_EQ(linked.path.text(), scratch.at("LINK"));
  EXPECT_EQ(linked.target.text(), real(file));
  EXPECT_TRUE(linked.status.same_file(plain.status));
  const std::string not_ordinary = ": not an ordinary file";
  EXPECT_EQ(fault_of([&] { plan_file(scratch.at("FIFO")); }),
            "cannot rewrite " + scratch.at("FIFO") + not_ordinary);
  EXPECT_EQ(fault_of([&] { plan_file(scratch.at("FOLDER")); }),
            "cannot rewrite " + scratch.at("FOLDER") + not_ordinary);
  EXPECT_EQ(fault_of([&] { plan_file("/dev/null"); }), "cannot rewrite /dev/null" + not_ordinary);
  EXPECT_EQ(fault_of([&] { plan_file(scratch.at("DANGLING")); }),
            "cannot open " + scratch.at("DANGLING") + ": " + std::strerror(ENOENT));
  EXPECT_EQ(fault_of([&] { plan_file(scratch.at("NONE")); }),
            "cannot open " + scratch.at("NONE") + ": " + std::strerror(ENOENT));
}

// The name that leads elsewhere than when it was planned: replaced by another file, by a link to
// another file, or gone. An upload into the same file is still the planned file.
TEST(PlanFile, TheNameNoLongerLeadingToThePlannedFileIsSeen) {
  ScratchDir scratch;
  scratch.write("DIR1", "old\r\n");
  scratch.write("OTHER", "other\r\n");
  const PlannedFile planned = plan_file(scratch.at("DIR1"));
  // A second name keeps the planned file, so no new file takes its number.
  ASSERT_EQ(link(scratch.at("DIR1").c_str(), scratch.at("KEPT").c_str()), 0);
  scratch.write("DIR1", "old\r\nuploaded\r\n");  // written in place: the same file
  EXPECT_TRUE(still_planned(planned));
  ASSERT_EQ(rename(scratch.at("OTHER").c_str(), scratch.at("DIR1").c_str()), 0);
  EXPECT_FALSE(still_planned(planned));
  ASSERT_EQ(unlink(scratch.at("DIR1").c_str()), 0);
  EXPECT_FALSE(still_planned(planned));
  scratch.write("ELSE", "else\r\n");
  ASSERT_EQ(symlink("ELSE", scratch.at("DIR1").c_str()), 0);
  EXPECT_FALSE(still_planned(planned));
}

// Through a file system that answers as a locked-down board would: each reason to refuse a rewrite
// is told, and none is a fault.
class Refusing : public FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  bool may_write(const HostPath& path) override {
    if (path.text() == refuse_write) {
      errno = error;
      return false;
    }
    return FaultyFileSystem::may_write(path);
  }
  bool may_give(const FileStatus& like) override {
    if (refuse_give) {
      errno = EPERM;
      return false;
    }
    return FaultyFileSystem::may_give(like);
  }
  bool fixed_content(int file, bool& fixed) override {
    if (!FaultyFileSystem::fixed_content(file, fixed)) return false;
    fixed = fixed || fixed_file;
    return true;
  }
  std::string refuse_write;
  int error = EACCES;
  bool refuse_give = false;
  bool fixed_file = false;
};

TEST(PlanFile, EveryReasonNotToReplaceTheFileIsToldNotRaised) {
  ScratchDir scratch;
  scratch.write("PCB/DIR2", "lines\r\n");
  const std::string file = real(scratch.at("PCB/DIR2"));
  const std::string folder = real(scratch.at("PCB"));
  const std::string prefix = "cannot rewrite " + file + ": ";
  struct Case {
    const char* what;
    std::string refuse_write;
    int error;
    bool refuse_give, fixed;
    std::string refusal;
  } cases[] = {
      {"a writable file", "", 0, false, false, ""},
      {"a read-only file", file, EACCES, false, false, prefix + std::strerror(EACCES)},
      {"a read-only file system", file, EROFS, false, false, prefix + std::strerror(EROFS)},
      {"a folder it cannot write", folder, EACCES, false, false,
       prefix + "its folder: " + std::strerror(EACCES)},
      {"append-only or immutable", "", 0, false, true, prefix + "it is append-only or immutable"},
  };
  RealFileSystem real_system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refusing refusing(real_system);
    refusing.refuse_write = c.refuse_write;
    refusing.error = c.error;
    refusing.refuse_give = c.refuse_give;
    refusing.fixed_file = c.fixed;
    FileSystem* before = use_file_system(&refusing);
    const PlannedFile planned = plan_file(file);
    use_file_system(before);
    EXPECT_EQ(planned.refusal, c.refusal);
    EXPECT_EQ(planned.may_rewrite(), c.refusal.empty());
  }
  Refusing refusing(real_system);
  refusing.refuse_give = true;
  FileSystem* before = use_file_system(&refusing);
  const PlannedFile planned = plan_file(file);
  use_file_system(before);
  EXPECT_NE(planned.refusal.find("its owner and group (user "), std::string::npos)
      << planned.refusal;
}

// As root: a link made by another user to root's file is refused; root's own link, and a user's
// link to that user's own file, are followed.
TEST(PlanFile, ALinkIsFollowedOnlyWhenItsMakerMay) {
  if (geteuid() != 0) GTEST_SKIP() << "changing a link's owner needs root";
  ScratchDir scratch;
  scratch.write("ROOTS", "root's file\r\n");
  scratch.write("USERS", "the user's file\r\n");
  ASSERT_EQ(chown(scratch.at("USERS").c_str(), 4242, 4242), 0);
  ASSERT_EQ(symlink("ROOTS", scratch.at("BYUSER").c_str()), 0);
  ASSERT_EQ(lchown(scratch.at("BYUSER").c_str(), 4242, 4242), 0);
  ASSERT_EQ(symlink("USERS", scratch.at("TOOWN").c_str()), 0);
  ASSERT_EQ(lchown(scratch.at("TOOWN").c_str(), 4242, 4242), 0);
  ASSERT_EQ(symlink("USERS", scratch.at("BYROOT").c_str()), 0);
  EXPECT_EQ(fault_of([&] { plan_file(scratch.at("BYUSER")); }),
            "cannot rewrite " + scratch.at("BYUSER") +
                ": it is a symbolic link made by user 4242 to a file of user 0; only a link of the "
                "running user or of the file's owner is followed");
  EXPECT_EQ(plan_file(scratch.at("TOOWN")).target.text(), real(scratch.at("USERS")));
  EXPECT_EQ(plan_file(scratch.at("BYROOT")).target.text(), real(scratch.at("USERS")));
}

}  // namespace
}  // namespace dos
