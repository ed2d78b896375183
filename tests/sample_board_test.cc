// The sample board of examples/ run as a sysop runs it: pixtal's transcript and every file it
// writes, a second run that leaves the DIR files alone, then pix-off; each compared byte for byte
// with the files in tests/expected/sample-board. PIXTAL_WRITE_EXPECTED=1 writes them instead.
#include "tests/support/sample_board.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::copy_sample_board;
using testing_support::executable;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::source_path;

// 06-01-1990 06:00:00 UTC, the clock of the report headings.
const std::vector<std::string> kEnvironment = {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C"};

// Board path of each DIR file and its name among the expected files.
const std::vector<std::pair<std::string, std::string>> kDirFiles = {{"pcb/dir/DIR1", "DIR1"},
                                                                    {"pcb/dir/DIR2", "DIR2"},
                                                                    {"pcb/dir/DIR3", "DIR3"},
                                                                    {"pcb/dir/DIR4", "DIR4"}};

// The name may hold a subfolder, as "after-pix-off/DIR1" does, and is appended as it stands.
std::string expected_path(const std::string& name) {
  return source_path("tests/expected/sample-board/" + name);
}

// Only the exact value "1" turns writing on; unset, empty or "yes" all mean compare. The null test
// has to come first, because a std::string may not be built from a null pointer.
bool writing_expected() {
  const char* flag = std::getenv("PIXTAL_WRITE_EXPECTED");
  return flag && std::string(flag) == "1";
}

// Compares `actual` with the expected file `name`, or writes it there when asked to.
void expect_file(const std::string& name, const std::string& actual) {
  // In write mode nothing is compared, so these checks cannot fail on content; the status, error
  // text and folder checks around them still apply.
  if (writing_expected()) {
    // A name such as "after-pix-off/DIR1" needs its subfolder before the file can be written;
    // folders that exist already are left alone.
    fs::create_directories(fs::path(expected_path(name)).parent_path());
    testing_support::write_file(expected_path(name), actual);
    return;
  }
  EXPECT_EQ(actual, read_file(expected_path(name))) << "differs from expected " << name;
}

// Looks one level deep only and takes folders as well as files, so the board itself gives "pcb"
// and "pics" but nothing inside them. The set makes the order of the directory listing irrelevant.
std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Tells whether a file was touched between two moments. A file replaced by a new one of the same
// name shows another inode, and one rewritten in place shows a later modification time, so the two
// together catch rewrites that leave the bytes equal.
struct FileIdentity {
  ino_t inode;
  timespec modified;
};

// When stat fails, the expectation is recorded and the test goes on with an all-zero identity,
// because `st` starts zeroed.
FileIdentity identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim};
}

// GoogleTest builds a new fixture for each test, so every test starts from its own fresh copy of
// the board, and no test sees what another one wrote. The helpers only run programs or compare
// files; a test must call pixtal() itself before expect_pixtal_files() or pix_off() has anything
// to work on.
class SampleBoard : public testing::Test {
 protected:
  void SetUp() override { copy_sample_board(board_); }

  RunResult pixtal() {
    // The fixed clock, time zone and locale of kEnvironment are what let dated reports be compared
    // byte for byte.
    return testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board_.path(), {},
                                kEnvironment);
  }

  RunResult pix_off(const std::string& answers) {
    return testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, board_.path(), answers,
                                kEnvironment);
  }

  // Reads the board as it is now, so it holds after a first run and equally after a repeated one:
  // both are measured against the same expected files.
  void expect_pixtal_files() {
    for (const auto& [board_name, expected_name] : kDirFiles)
      expect_file(expected_name, board_.read(board_name));
    for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP"})
      expect_file(name, board_.read(name));
  }

  ScratchDir board_;
};

TEST_F(SampleBoard, PixtalAnnotatesTheDirFilesAndWritesTheReportsAndLists) {
  RunResult run = pixtal();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  expect_file("pixtal.transcript", testing_support::without_run_heading(run.output));
  expect_pixtal_files();

  // No work file, database journal or half-written DIR file is left behind.
  EXPECT_EQ(names_in(board_.path()),
            (std::set<std::string>{"PIXTAL.CFG", "PIXTALO.CFG", "PIXTAL", "PIXTALG", "PIXTAL.BAD",
                                   "PIXTAL.DUP", "pcb", "pics"}));
  // The listing of the board does not descend, so the folder of the DIR files needs its own check
  // for leftovers.
  EXPECT_EQ(names_in(board_.at("pcb/dir")),
            (std::set<std::string>{"DIR1", "DIR2", "DIR3", "DIR4"}));
}

TEST_F(SampleBoard, ASecondRunLeavesEveryDirFileAsTheFirstLeftIt) {
  // An assertion, not an expectation: after a failed first run the comparison below would say
  // nothing.
  ASSERT_EQ(pixtal().status, 0);
  std::vector<FileIdentity> before;
  // Taken after the first run, which may rewrite the files, and in the order of kDirFiles, so that
  // before[i] belongs to kDirFiles[i] in the loop below.
  for (const auto& [board_name, expected_name] : kDirFiles)
    before.push_back(identity(board_.at(board_name)));

  RunResult again = pixtal();
  EXPECT_EQ(again.status, 0) << again.errors;
  // The same expected transcript as for the first run: the second must report the same although it
  // has nothing to add.
  expect_file("pixtal.transcript", testing_support::without_run_heading(again.output));
  expect_pixtal_files();
  // Nothing to add, so no DIR file is rewritten at all.
  for (std::size_t i = 0; i < kDirFiles.size(); ++i) {
    FileIdentity after = identity(board_.at(kDirFiles[i].first));
    // Seconds and nanoseconds are both compared, since two quick runs can fall within the same
    // second.
    EXPECT_EQ(after.inode, before[i].inode) << kDirFiles[i].first;
    EXPECT_EQ(after.modified.tv_sec, before[i].modified.tv_sec) << kDirFiles[i].first;
    EXPECT_EQ(after.modified.tv_nsec, before[i].modified.tv_nsec) << kDirFiles[i].first;
  }
}

TEST_F(SampleBoard, PixOffAfterPixtalTakesEveryTagOutAgain) {
  ASSERT_EQ(pixtal().status, 0);
  // Both answers are handed over up front, one character each, so the run needs nobody at the
  // keyboard.
  RunResult run = pix_off("yy");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  expect_file("pix-off.transcript", testing_support::without_run_heading(run.output));
  for (const auto& [board_name, expected_name] : kDirFiles)
    expect_file("after-pix-off/" + expected_name, board_.read(board_name));
  // Both spellings are looked for, because on a file system that tells case apart they are two
  // different names.
  EXPECT_FALSE(board_.exists("tempfile.$$$"));
  EXPECT_FALSE(board_.exists("TEMPFILE.$$$"));
  EXPECT_EQ(names_in(board_.at("pcb/dir")),
            (std::set<std::string>{"DIR1", "DIR2", "DIR3", "DIR4"}));
}

// The committed pictures are what examples/make-pictures makes, byte for byte.
TEST(SampleBoardPictures, AreTheOnesTheScriptMakes) {
  ScratchDir made;
  RunResult run = testing_support::run(
      "/usr/bin/env", {"python3", source_path("examples/make-pictures"), made.at("pics")},
      made.path());
  // env exits with 127 when it cannot find the command, which tells a missing python3 from a
  // script that failed; the latter ends the test at the next line.
  if (run.status == 127) GTEST_SKIP() << "python3 is not installed";
  ASSERT_EQ(run.status, 0) << run.errors;
  std::set<std::string> committed;
  // Names are taken relative to the folder above "pics", here and for the generated files, so both
  // sets hold paths that begin with "pics/" and can be compared directly.
  for (const auto& entry : fs::recursive_directory_iterator(source_path("examples/board/pics")))
    if (entry.is_regular_file())
      committed.insert(fs::relative(entry.path(), source_path("examples/board")).string());
  std::set<std::string> generated;
  for (const auto& entry : fs::recursive_directory_iterator(made.at("pics")))
    if (entry.is_regular_file()) generated.insert(fs::relative(entry.path(), made.path()).string());
  EXPECT_EQ(generated, committed);
  // Compared with == inside EXPECT_TRUE so that a mismatch prints the file's name and not two
  // binary pictures.
  for (const auto& name : committed)
    EXPECT_TRUE(made.read(name) == read_file(source_path("examples/board/" + name)))
        << name << " differs from what examples/make-pictures makes";
}

}  // namespace
