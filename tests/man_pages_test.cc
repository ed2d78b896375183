// The manual pages against the programs: each page's exit statuses are listed in order and are
// the ones the program gives (each produced here by a real run), and each file its FILES section
// names is one a real run of the program works on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "remover/pix_off_program.h"
#include "reporter/pixtal_program.h"
#include "tests/support/faulty_run.h"
#include "tests/support/man_page.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::executable;
using testing_support::macro_arguments;
using testing_support::man_section;
using testing_support::RunResult;
using testing_support::ScratchDir;

// A line as the reader sees it: .B and .I set their words with blanks, .BR and its kin run them
// together; \- and \e read as - and \.
std::string as_read(const std::string& line) {
  std::string text = line;
  if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) {
    text.clear();
    for (const std::string& word : macro_arguments(line.substr(3)))
      text += (text.empty() ? "" : " ") + word;
  } else if (line.size() > 4 && line[0] == '.' && line[3] == ' ') {
    text.clear();
    for (const std::string& word : macro_arguments(line.substr(4))) text += word;
  }
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      plain += text[i + 1] == 'e' ? '\\' : text[i + 1];
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The tags of a section's .TP paragraphs (the line after each .TP), as the reader sees them.
std::vector<std::string> paragraph_tags(const std::string& program, const std::string& section) {
  const std::vector<std::string> lines = man_section(program, section);
  std::vector<std::string> tags;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k].rfind(".TP", 0) == 0) tags.push_back(as_read(lines[k + 1]));
  return tags;
}

std::vector<int> listed_statuses(const std::string& program) {
  std::vector<int> statuses;
  for (const std::string& tag : paragraph_tags(program, "EXIT STATUS"))
    if (!tag.empty() && tag.find_first_not_of("0123456789") == std::string::npos)
      statuses.push_back(std::stoi(tag));
  return statuses;
}

void copy_sample_board(const ScratchDir& board) {
  fs::copy(std::string(PIXTAL_SOURCE_DIR) + "/examples/board", board.path(),
           fs::copy_options::recursive);
}

// A pixtal alone in a folder of the board with a lister beside it that fails: a fault.
RunResult pixtal_with_failing_lister(const ScratchDir& board) {
  board.make_dir("alone");
  fs::copy_file(executable("pixtal"), board.at("alone/pixtal"));
  fs::permissions(board.at("alone/pixtal"), fs::perms::owner_all);
  board.write("alone/pixlst", "#!/bin/sh\nexit 3\n");
  fs::permissions(board.at("alone/pixlst"), fs::perms::owner_all);
  return testing_support::run(board.at("alone/pixtal"), {"PIXTAL.CFG"}, board.path(), {},
                              {"TZ=UTC"});
}

// Each status a page lists, and a run of the program that gives it (none: a fault inside the
// program, such as no memory left, that no run here can bring about).
using Produce = std::function<RunResult(const ScratchDir&)>;

std::map<std::string, std::map<int, Produce>> status_runs() {
  auto run = [](const char* program, std::vector<std::string> arguments, std::string input = "") {
    return [=](const ScratchDir& board) {
      return testing_support::run(executable(program), arguments, board.path(), input, {"TZ=UTC"});
    };
  };
  return {
      {"pixtal",
       {{0, run("pixtal", {"PIXTAL.CFG"})},
        {1, run("pixtal", {"NOPE.CFG"})},
        {2,
         [](const ScratchDir& board) {
           fs::remove_all(board.at("pics/art"));
           return testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board.path(), {},
                                       {"TZ=UTC"});
         }},
        {255, pixtal_with_failing_lister}}},
      {"pix-off",
       {{0, run("pix-off", {"PIXTALO.CFG"}, "yy")},
        {1, run("pix-off", {"NOPE.CFG"}, "yy")},
        {255,
         [](const ScratchDir& board) {
           fs::remove(board.at("pcb/dir/DIR2"));
           fs::create_directory(board.at("pcb/dir/DIR2"));
           return testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, board.path(), "yy",
                                       {"TZ=UTC"});
         }}}},
      {"pixlst", {{0, run("pixlst", {"pics/space/*.gif"})}, {1, run("pixlst", {})}, {255, {}}}},
  };
}

TEST(ManPages, ExitStatusesAreListedInOrderAndAreTheProgramsOwn) {
  for (const auto& [program, runs] : status_runs()) {
    SCOPED_TRACE(program);
    std::vector<int> expected;
    for (const auto& [status, produce] : runs) expected.push_back(status);
    EXPECT_EQ(listed_statuses(program), expected) << "the EXIT STATUS section of " << program;
    for (const auto& [status, produce] : runs) {
      if (!produce) continue;
      ScratchDir board;
      copy_sample_board(board);
      RunResult r = produce(board);
      EXPECT_EQ(r.status, status) << r.output << r.errors;
    }
  }
}

// Every file operation of an in-process run, "<primitive> <path>" a line, written to a file by
// the run itself (it runs in a child process).
std::string operations_of(const std::function<int()>& program, const ScratchDir& board,
                          const std::string& input) {
  const std::string log = board.at("operations.log");
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  testing_support::FaultyRun run = testing_support::run_faulty(
      program, board.path(), input, {}, [fd](std::int64_t, const std::string& operation) {
        const std::string line = operation + "\n";
        if (::write(fd, line.data(), line.size()) < 0) _exit(99);
      });
  ::close(fd);
  EXPECT_EQ(run.status, 0) << run.output;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether an operation ("<primitive> <path> [<path>]" a line) works on a file of the name a FILES
// section gives: the last part of one of its paths is the name, where "NAME" in it stands for any
// name
// (".NAME.pixtal-new").
bool works_on(const std::string& operations, const std::string& name) {
  const std::size_t stand_in = name.find("NAME");
  const std::string before = name.substr(0, stand_in);
  const std::string after = stand_in == std::string::npos ? "" : name.substr(stand_in + 4);
  std::istringstream words(operations);
  for (std::string path; words >> path;) {
    const std::string last =
        path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (stand_in == std::string::npos) {
      if (last == name) return true;
    } else if (last.size() > before.size() + after.size() && last.rfind(before, 0) == 0 &&
               last.ends_with(after)) {
      return true;
    }
  }
  return false;
}

TEST(ManPages, EveryFileAPageNamesIsOneTheProgramWorksOn) {
  ScratchDir board;
  copy_sample_board(board);
  // Lists of a last run, set aside while the run makes its own; a work file of an old version.
  board.write("PIXTAL.BAD", "OLD      GIF\r\n");
  board.write("PIXTAL.DUP", "old\r\n");
  board.write("PIXTAL.$$1", "left over\r\n");
  const std::string pixtal_operations =
      operations_of([] { return pixtal_program("PIXTAL.CFG"); }, board, "");
  fs::remove(board.at("operations.log"));
  const std::string pix_off_operations =
      operations_of([] { return pix_off_program("PIXTALO.CFG"); }, board, "yy");
  const std::map<std::string, const std::string*> operations = {{"pixtal", &pixtal_operations},
                                                                {"pix-off", &pix_off_operations}};
  for (const auto& [program, ops] : operations) {
    int names = 0;
    for (std::string tag : paragraph_tags(program, "FILES")) {
      // Only the fixed names: not "config-file", "DIR files" or a description.
      for (std::size_t comma; (comma = tag.find(", ")) != std::string::npos;) {
        const std::string first = tag.substr(0, comma);
        tag = tag.substr(comma + 2);
        EXPECT_TRUE(works_on(*ops, first)) << program << ": " << first;
        ++names;
      }
      if (tag.find(' ') != std::string::npos || tag.find('-') == 0 ||
          tag.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ.$") == std::string::npos ||
          tag == "config-file" || tag == "second-config-file")
        continue;
      EXPECT_TRUE(works_on(*ops, tag)) << program << ": " << tag;
      ++names;
    }
    EXPECT_GE(names, 1) << program;
  }
}

}  // namespace
