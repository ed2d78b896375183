// A program's output read through a pipe as it is written, its exit status, and the end of one
// whose output is no longer wanted.
#include "process/program_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "files/text_files.h"
#include "process/find_program.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

std::string all_of(ProgramOutput& output) {
  std::string bytes;
  char buffer[7];  // a small buffer: the output comes in many reads
  std::int64_t n;
  while ((n = output.read(buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  EXPECT_EQ(n, 0);
  return bytes;
}

TEST(ProgramOutput, GivesTheOutputAsWrittenThenTheExitStatus) {
  const std::string sh = find_program("sh");
  ASSERT_NE(sh, "");
  struct Case {
    std::string script;
    std::string output;
    int status;
  } const cases[] = {
      {"printf 'one\\r\\ntwo\\r\\n'", "one\r\ntwo\r\n", 0},
      {"printf 'cut'; exit 3", "cut", 3},
      {"printf 'killed'; kill -KILL $$", "killed", 137},
      {"true", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string failure;
    auto program = ProgramOutput::start(sh, {"-c", c.script}, failure);
    ASSERT_TRUE(program) << failure;
    EXPECT_EQ(all_of(*program), c.output);
    EXPECT_EQ(program->wait(), c.status);
  }
}

TEST(ProgramOutput, EachArgumentArrivesWhole) {
  std::string failure;
  auto program = ProgramOutput::start(find_program("printf"),
                                      {"%s|", "C:\\MY PICS\\*.gif", "$HOME", "a;b"}, failure);
  ASSERT_TRUE(program) << failure;
  EXPECT_EQ(all_of(*program), "C:\\MY PICS\\*.gif|$HOME|a;b|");
  EXPECT_EQ(program->wait(), 0);
}

TEST(ProgramOutput, AProgramThatCannotStartSaysWhy) {
  ScratchDir scratch;
  const std::string missing = scratch.at("no-such-program");
  std::string failure;
  EXPECT_FALSE(ProgramOutput::start(missing, {"x"}, failure));
  EXPECT_EQ(failure, "cannot start " + missing + ": No such file or directory");
}

// Two programs at once: the end of the first one's output is seen while the second still runs,
// as the second holds no end of the first one's pipe.
TEST(ProgramOutput, TheEndOfOneOutputIsSeenWhileAnotherProgramRuns) {
  const std::string sh = find_program("sh");
  std::string failure;
  auto first = ProgramOutput::start(sh, {"-c", "printf first"}, failure);
  ASSERT_TRUE(first) << failure;
  auto second = ProgramOutput::start(find_program("sleep"), {"30"}, failure);
  ASSERT_TRUE(second) << failure;
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(all_of(*first), "first");
  EXPECT_EQ(first->wait(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
}

// A program whose output is not wanted after all is ended when it is let go: no wait for it.
TEST(ProgramOutput, OneLetGoWhileRunningIsEnded) {
  std::string failure;
  auto program = ProgramOutput::start(find_program("sleep"), {"30"}, failure);
  ASSERT_TRUE(program) << failure;
  const auto begin = std::chrono::steady_clock::now();
  program.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
}

TEST(ProgramOutput, ReadByLinesAsAFileIs) {
  std::string failure;
  auto program = ProgramOutput::start(
      find_program("sh"), {"-c", "printf 'A\\r\\n\\r\\nB\\nlast'; sleep 0.1; printf ' line'"},
      failure);
  ASSERT_TRUE(program) << failure;
  dos::LineReader reader;
  reader.open(*program, "the listing");
  std::string line;
  std::vector<std::string> lines;
  while (reader.read_line(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "", "B", "last line"}));
  EXPECT_EQ(reader.line_number(), 4);
  EXPECT_TRUE(reader.at_end());
  reader.close();
  EXPECT_EQ(program->wait(), 0);
}

}  // namespace
