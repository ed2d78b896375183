// pixtal --check in-process over the host's file system with every operation that writes
// watched: on the sample board all of them stay inside the check's private folder, and its report
// is the one the real executable prints.
#include "reporter/check_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "files/real_file_system.h"
#include "reporter/private_folder.h"
#include "tests/support/current_folder.h"
#include "tests/support/sample_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// The host's file system, noting the path of every operation that can change a file or folder.
class WriteWatch : public dos::RealFileSystem {
 public:
  WriteWatch() { old_ = dos::use_file_system(this); }
  ~WriteWatch() override { dos::use_file_system(old_); }

  int open(const dos::HostPath& path, dos::OpenMode mode) override {
    if (mode != dos::OpenMode::read) written.push_back(path.text());
    return RealFileSystem::open(path, mode);
  }
  int open_folder(const dos::HostPath& path) override {
    const int folder = RealFileSystem::open_folder(path);
    if (folder >= 0) folders_[folder] = path.text();
    return folder;
  }
  int open_in(int folder, const std::string& name, dos::OpenMode mode) override {
    if (mode != dos::OpenMode::read) written.push_back(folders_[folder] + "/" + name);
    return RealFileSystem::open_in(folder, name, mode);
  }
  bool rename(const dos::HostPath& from, const dos::HostPath& to) override {
    written.push_back(from.text());
    written.push_back(to.text());
    return RealFileSystem::rename(from, to);
  }
  bool remove(const dos::HostPath& path) override {
    written.push_back(path.text());
    return RealFileSystem::remove(path);
  }

  std::vector<std::string> written;

 private:
  dos::FileSystem* old_ = nullptr;
  std::map<int, std::string> folders_;
};

class StringOutput : public TextOutput {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// TMPDIR set for the length of a test.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& path) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TemporaryFolder() {
    if (old_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

TEST(CheckRun, WritesNothingOutsideItsPrivateFolder) {
  ScratchDir board, temporary;
  testing_support::copy_sample_board(board);
  const std::string expected = testing_support::read_file(
      testing_support::source_path("tests/expected/check/sample-board.report"));
  StringOutput out;
  int status = -1;
  std::vector<std::string> written;
  {
    TemporaryFolder tmpdir(temporary.path());
    testing_support::CurrentFolder inside(board.path());
    WriteWatch watch;
    PrivateFolder work_folder;
    status =
        check_pixtal("PIXTAL.CFG", testing_support::executable("pixlst"), work_folder.path(), out);
    written = watch.written;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.text, expected);
  EXPECT_FALSE(written.empty());  // the work files and lists were made
  for (const std::string& path : written)
    EXPECT_EQ(path.rfind(temporary.path() + "/pixtal-check-", 0), 0u) << path;
}

}  // namespace
