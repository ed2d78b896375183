// make install, then make uninstall, into a scratch prefix: the three programs and their manual
// pages are put there, then taken out again, nothing else touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::ScratchDir;

TEST(MakeUninstall, TakesOutWhatMakeInstallPut) {
  if (!fs::exists("/usr/bin/make") || !fs::exists("/usr/bin/cmake"))
    GTEST_SKIP() << "no make or cmake in /usr/bin";
  const std::string build = fs::path(PIXTAL_BIN_DIR).parent_path().string();
  ScratchDir prefix;
  prefix.write("share/keep.txt", "not ours\n");
  // As make install does once the build is done: cmake --install lists what it puts there.
  RunResult install = testing_support::run(
      "/usr/bin/cmake", {"--install", build, "--prefix", prefix.path()}, prefix.path());
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  for (const char* file : {"bin/pixtal", "bin/pixlst", "bin/pix-off", "share/man/man1/pixtal.1",
                           "share/man/man1/pix-off.1", "share/man/man1/pixlst.1"})
    EXPECT_TRUE(prefix.exists(file)) << file;

  RunResult uninstall = testing_support::run(
      "/usr/bin/make", {"-C", PIXTAL_SOURCE_DIR, "uninstall", "BUILD=" + build}, prefix.path());
  ASSERT_EQ(uninstall.status, 0) << uninstall.output << uninstall.errors;
  for (const char* file : {"bin/pixtal", "bin/pixlst", "bin/pix-off", "share/man/man1/pixtal.1",
                           "share/man/man1/pix-off.1", "share/man/man1/pixlst.1"})
    EXPECT_FALSE(prefix.exists(file)) << file;
  EXPECT_EQ(prefix.read("share/keep.txt"), "not ours\n");
}

}  // namespace
