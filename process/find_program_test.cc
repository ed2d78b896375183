// Finding programs to start: beside the running executable, then on PATH.
#include "process/find_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// Sets PATH for one test and puts the old one back.
class SearchPath {
 public:
  explicit SearchPath(const std::string& path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~SearchPath() {
    if (old_) setenv("PATH", old_->c_str(), 1);
  }

 private:
  std::optional<std::string> old_;
};

std::string running_folder() {
  char buffer[4096] = {};
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.rfind('/') + 1);
}

TEST(FindProgram, LooksBesideTheRunningProgramThenOnThePath) {
  ScratchDir scratch;
  scratch.write("bin/tool", "#!/bin/sh\n");
  ASSERT_EQ(chmod(scratch.at("bin/tool").c_str(), 0755), 0);
  scratch.write("bin/plain", "not executable");
  SearchPath path(scratch.at("empty") + ":" + scratch.at("bin"));
  EXPECT_EQ(find_program("tool"), scratch.at("bin/tool"));
  EXPECT_EQ(find_program("plain"), "");
  EXPECT_EQ(find_program("no-such-program"), "");
  EXPECT_EQ(find_program(""), "");
  // This test's own executable stands beside it, whatever PATH says.
  std::string self = running_folder() + "find_program_test";
  EXPECT_EQ(find_program("find_program_test"), self);
}

}  // namespace
