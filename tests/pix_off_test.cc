// Runs of the real pix-off in a scratch folder, answers on standard input and the transcript on
// standard output: the answers, the rebuilt files, the exit statuses and the faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/picture_board.h"
#include "tests/support/sample_dir_file.h"
#include "tests/support/scratch.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::BoardFiles;
using testing_support::corpus_dir;
using testing_support::executable;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_board;

RunResult pix_off(const ScratchDir& scratch, std::string_view input,
                  std::string argument = "pixtalo.cfg") {
  return testing_support::run(executable("pix-off"), {argument}, scratch.path(), input);
}

// The text without blanks and line ends: a fault line longer than the screen's 80 columns is
// broken into two screen lines, a blank at column 80 lost.
std::string without_blanks_and_line_ends(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c != ' ' && c != '\n') result += c;
  }
  return result;
}

// Two DIR files as PIXTAL left them.
BoardFiles two_dir_files() {
  return {{},
          {"DIR1", "DIR2"},
          {},
          {{"DIR1", sample_dir_file::original()}, {"DIR2", sample_dir_file::long_file()}}};
}

TEST(PixOff, AnswersDecide) {
  const struct {
    const char* input;
    bool rebuilt;
  } cases[] = {
      {"YY", true}, {"yy", true},  {"q1 \r\ny\x1b[AY", true},
      {"n", false}, {"N", false},  {"", false},
      {"y", false}, {"yn", false}, {"nY", false},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    write_board(scratch.path(), two_dir_files());
    RunResult result = pix_off(scratch, c.input);
    EXPECT_EQ(result.status, 0) << c.input;
    if (c.rebuilt) {
      EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::cleaned()) << c.input;
      EXPECT_EQ(scratch.read("DIR2"), sample_dir_file::long_file_cleaned()) << c.input;
    } else {
      EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original()) << c.input;
      EXPECT_EQ(scratch.read("DIR2"), sample_dir_file::long_file()) << c.input;
      EXPECT_THAT(result.output, Not(HasSubstr("Renaming"))) << c.input;
    }
    EXPECT_FALSE(scratch.exists("tempfile.$$$")) << c.input;
  }
}

TEST(PixOff, RebuiltDirFilesKeepTheirPermissions) {
  ScratchDir scratch;
  write_board(scratch.path(), two_dir_files());
  ASSERT_EQ(chmod(scratch.at("DIR1").c_str(), 0640), 0);
  ASSERT_EQ(chmod(scratch.at("DIR2").c_str(), 0604), 0);
  ASSERT_EQ(pix_off(scratch, "yy").status, 0);
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::cleaned());
  struct stat st;
  ASSERT_EQ(stat(scratch.at("DIR1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(stat(scratch.at("DIR2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(PixOff, TranscriptOfARun) {
  ScratchDir scratch;
  write_board(scratch.path(), two_dir_files());
  RunResult result = pix_off(scratch, "yy", " pixtalo.cfg");
  EXPECT_EQ(result.status, 0);
  auto counts = [](const char* written, const char* removed, const char* total) {
    return std::string("    Lines Written:") + std::string(51, ' ') + written + "\n" +
           "    Lines Removed:" + std::string(51, ' ') + removed + "\n" +
           "    Total Lines:" + std::string(53, ' ') + total + "\n";
  };
  EXPECT_EQ(testing_support::without_run_heading(result.output),
            "Have you backed up your DIR files as explained in the documentation? (Y/N)\n"
            "Is PIXTALO.CFG the name of the SECOND configuration file? (Y/N)\n"
            "Opening configuration file: PIXTALO.CFG\n"
            "\n"
            "Renaming DIR1 to TEMPFILE.$$$\n"
            "Processing DIR1:\n" +
                counts("    16", "     3", "    19") +
                "\n"
                "Renaming DIR2 to TEMPFILE.$$$\n"
                "Processing DIR2:\n" +
                counts(" 1,231", "     3", " 1,234"));
  EXPECT_EQ(result.errors, "");
}

// The names are read as pixtal reads them: trailing blanks (a Windows editor leaves them) and a
// byte-order mark at the start of the file are no part of a name.
TEST(PixOff, NamesAreReadAsPixtalReadsThem) {
  const char* const lists[] = {
      "DIR1   \r\ndir2 \r\n",
      "\xEF\xBB\xBF"
      "DIR1\r\nDIR2\r\n",
      "\xEF\xBB\xBF"
      "dir1  \r\n\r\n   \r\nDIR2\t\r\n",
  };
  for (const char* list : lists) {
    ScratchDir scratch;
    write_board(scratch.path(), two_dir_files());
    scratch.write("PIXTALO.CFG", list);
    if (std::string(list).find('\t') != std::string::npos)
      std::filesystem::rename(scratch.at("DIR2"), scratch.at("DIR2\t"));
    RunResult result = pix_off(scratch, "yy");
    EXPECT_EQ(result.status, 0) << list << result.output;
    EXPECT_THAT(result.output, HasSubstr("\nRenaming DIR1 to TEMPFILE.$$$\nProcessing DIR1:\n"));
    EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::cleaned()) << list;
    EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  }
}

TEST(PixOff, UsageEndsWithStatusOne) {
  ScratchDir scratch;
  write_board(scratch.path(), two_dir_files());
  RunResult result = testing_support::run(executable("pix-off"), {}, scratch.path(), "yy");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(testing_support::without_run_heading(result.output),
            "This program uses the 'second' configuration file of PIXTAL.  The second\n"
            "configuration file is the one that contains only the path/filenames of the\n"
            "PCBoard DIR files.  Please pass PIX-OFF the path/filename of the second\n"
            "PIXTAL configuration file. (i.e.  PIX-OFF PIXTALO.CFG)\n");
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
}

TEST(PixOff, WorkFileLeftByAnInterruptedRunIsNeverReplaced) {
  ScratchDir scratch;
  write_board(scratch.path(), two_dir_files());
  scratch.write("tempfile.$$$", "previous DIR3\r\n");
  RunResult result = pix_off(scratch, "yy");
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, HasSubstr("ERROR: tempfile.$$$ already exists."));
  EXPECT_THAT(result.output, Not(HasSubstr("Renaming")));
  EXPECT_EQ(scratch.read("tempfile.$$$"), "previous DIR3\r\n");
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original());
}

// A name mistyped in the command or in the list is a checked error: said, exit status 1.
TEST(PixOff, MissingFilesAreCheckedErrors) {
  {
    ScratchDir scratch;
    RunResult result = pix_off(scratch, "yy");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output,
                HasSubstr("\nOpening configuration file: PIXTALO.CFG\n\nERROR: Configuration "
                          "file PIXTALO.CFG does not exist in current directory.\n       Please "
                          "correct and retry.\n"));
  }
  {
    ScratchDir scratch;
    scratch.write("PIXTALO.CFG", "DIR1\r\nDIR9\r\nDIR2\r\n");
    scratch.write("DIR1", sample_dir_file::original());
    scratch.write("DIR2", sample_dir_file::original());
    RunResult result = pix_off(scratch, "yy");
    EXPECT_EQ(result.status, 1);
    // Every name of the list is checked before any DIR file is changed.
    EXPECT_THAT(result.output,
                HasSubstr("\nOpening configuration file: PIXTALO.CFG\n\nERROR: PIXTALO.CFG, "
                          "line 2, names the DIR file DIR9\n       which does not exist.  Nothing "
                          "was changed.  Please correct and retry.\n"));
    EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::original()) << "changed before the check";
    EXPECT_EQ(scratch.read("DIR2"), sample_dir_file::original());
    EXPECT_FALSE(scratch.exists("tempfile.$$$"));
  }
}

// A DIR file on another file system is rebuilt where it is: its copy in tempfile.$$$ is a copy,
// not the file moved.
TEST(PixOff, DirFileOnAnotherFileSystemIsRebuiltWhereItIs) {
  ScratchDir scratch;
  std::string other = "/dev/shm/pix-off-test-" + std::to_string(getpid());
  std::filesystem::create_directories(other);
  struct stat here, there;
  if (stat(scratch.path().c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev) {
    std::filesystem::remove_all(other);
    GTEST_SKIP() << "no second file system beside " << scratch.path();
  }
  testing_support::write_file(other + "/DIR1", sample_dir_file::original());
  scratch.write("PIXTALO.CFG", other + "/DIR1\r\n");
  RunResult result = pix_off(scratch, "yy");
  std::string moved = read_file(other + "/DIR1");
  std::filesystem::remove_all(other);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(moved, sample_dir_file::cleaned());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));
}

// A write that fails part way (a file-size limit stands in for a full disk) while DIR2 is copied
// into the work file: the DIR file done before stays rebuilt, DIR2 is untouched, the partial work
// file goes, and the next run completes the board.
TEST(PixOff, FailedWriteKeepsThePreviousContent) {
  ScratchDir scratch;
  std::string big, big_cleaned;
  while (big.size() < 400 * 1024) {
    big += sample_dir_file::original();
    big_cleaned += sample_dir_file::cleaned();
  }
  scratch.write("PIXTALO.CFG", "DIR1\r\nDIR2\r\nDIR3\r\n");
  scratch.write("DIR1", sample_dir_file::original());
  scratch.write("DIR2", big);
  scratch.write("DIR3", sample_dir_file::original());
  RunResult result = testing_support::run(
      "/bin/sh",
      {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" PIXTALO.CFG", executable("pix-off")},
      scratch.path(), "yy");
  EXPECT_EQ(result.status, 255);
  EXPECT_THAT(without_blanks_and_line_ends(result.output),
              testing::EndsWith(without_blanks_and_line_ends(
                  "Renaming DIR2 to TEMPFILE.$$$\npix-off: cannot write "
                  "tempfile.$$$: " +
                  std::string(std::strerror(EFBIG)))));
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::cleaned());
  EXPECT_EQ(scratch.read("DIR2"), big);
  EXPECT_EQ(scratch.read("DIR3"), sample_dir_file::original());
  EXPECT_FALSE(scratch.exists("tempfile.$$$"));

  EXPECT_EQ(pix_off(scratch, "yy").status, 0);
  EXPECT_EQ(scratch.read("DIR1"), sample_dir_file::cleaned());
  EXPECT_EQ(scratch.read("DIR3"), sample_dir_file::cleaned());
  EXPECT_EQ(scratch.read("DIR2"), big_cleaned);
}

// Real DIR files hold no resolution lines: each is written back byte for byte. With PIXTAL-style
// resolution lines put under some entries, pix-off gives back the original file.
TEST(PixOff, CorpusDirFilesComeBackUnchanged) {
  std::optional<std::string> corpus = corpus_dir();
  if (!corpus) GTEST_SKIP() << "no corpus beside the source tree";
  std::string folder = *corpus + "/dir-files/walnut-cpm/_BBS/PCB";
  ScratchDir scratch;
  std::string config;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  names.resize(std::min<std::size_t>(names.size(), 40));
  for (const std::string& name : names) {
    std::string text = read_file(folder + "/" + name);
    std::string tagged;
    std::size_t start = 0;
    int line_number = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start) + 1;
      tagged.append(text, start, end - start);
      if (++line_number % 7 == 0) tagged += std::string(31, ' ') + "| [640x480x256]\r\n";
      start = end;
    }
    scratch.write(name, tagged);
    scratch.write("plain/" + name, text);
    config += name + "\r\nPLAIN\\" + name + "\r\n";
  }
  scratch.write("PIXTALO.CFG", config);
  RunResult result = pix_off(scratch, "yy");
  ASSERT_EQ(result.status, 0) << result.output;
  for (const std::string& name : names) {
    std::string original = read_file(folder + "/" + name);
    EXPECT_EQ(scratch.read(name), original) << name;
    EXPECT_EQ(scratch.read("plain/" + name), original) << name;
  }
}

}  // namespace
