// --help, --version and -- of the three programs, run as a sysop runs them in a copy of the sample
// board: the texts on standard output, exit status 0, not a byte or a file time of the board
// changed; the usage lines of --help are the synopsis of the manual page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/man_page.h"
#include "tests/support/sample_board.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::copy_sample_board;
using testing_support::executable;
using testing_support::folder_snapshot;
using testing_support::macro_arguments;
using testing_support::man_section;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::vector<std::string> kEnvironment = {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C"};
const char* const kPrograms[] = {"pixtal", "pixlst", "pix-off"};

RunResult run_in(const ScratchDir& folder, const std::string& program,
                 const std::vector<std::string>& arguments, const std::string& input = "yy") {
  return testing_support::run(executable(program), arguments, folder.path(), input, kEnvironment);
}

std::string unescape(std::string text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
    } else if (text[i + 1] == '-' || text[i + 1] == 'e') {
      plain += text[i + 1] == '-' ? '-' : '\\';
      ++i;
    } else if (text[i + 1] == '&') {
      ++i;
    } else if (text[i + 1] == 'f' && i + 2 < text.size()) {
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The SYNOPSIS of a manual page as the reader sees it, one string per .br-separated line: the
// font macros set their words (.B and .I with blanks, .BR and its kin run together), and lines
// are joined by one blank.
std::vector<std::string> man_synopsis(const std::string& program) {
  std::vector<std::string> synopsis(1);
  for (const std::string& line : man_section(program, "SYNOPSIS")) {
    if (line == ".br") {
      synopsis.emplace_back();
      continue;
    }
    std::string piece;
    if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) {
      for (const std::string& word : macro_arguments(line.substr(3)))
        piece += (piece.empty() ? "" : " ") + word;
    } else if (line.size() > 4 && line[0] == '.' && line[3] == ' ') {
      for (const std::string& word : macro_arguments(line.substr(4))) piece += word;
    } else {
      piece = line;
    }
    std::string& current = synopsis.back();
    current += (current.empty() ? "" : " ") + unescape(piece);
  }
  return synopsis;
}

// The usage block of a --help text: the line after "usage: " and the lines indented under it
// that repeat the program's name, each up to two blanks in a row.
std::vector<std::string> usage_block(const std::string& program, const std::string& help) {
  std::vector<std::string> block;
  for (const std::string& line : testing_support::text_lines(help)) {
    std::string text;
    if (line.rfind("usage: " + program + " ", 0) == 0) {
      text = line.substr(7);
    } else if (!block.empty() && line.rfind("       " + program + " ", 0) == 0) {
      text = line.substr(7);
    } else if (!block.empty()) {
      break;
    } else {
      continue;
    }
    block.push_back(text.substr(0, text.find("  ")));
  }
  return block;
}

// The options the OPTIONS section of a manual page lists (.TP items that begin with .B --).
std::vector<std::string> man_options(const std::string& program) {
  std::vector<std::string> options;
  const std::vector<std::string> lines = man_section(program, "OPTIONS");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind(".TP", 0) == 0 && lines[i + 1].rfind(".B \\-\\-", 0) == 0)
      options.push_back(unescape(lines[i + 1].substr(3)));
  return options;
}

std::string help_text(const std::string& program) {
  ScratchDir empty;
  return run_in(empty, program, {"--help"}).output;
}

std::string version_text(const std::string& program) {
  return program + " 2.0" + (program == "pixlst" ? "\r\n" : "\n");
}

TEST(CommandOptions, HelpAndVersionPrintTheirTextAndTouchNothing) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    bool help;
  };
  const Case cases[] = {
      {"pixtal", {"--help"}, true},
      {"pixtal", {"--version"}, false},
      {"pixtal", {"--help", "PIXTAL.CFG"}, true},
      {"pixtal", {"--version", "--help"}, false},
      {"pixlst", {"--help"}, true},
      {"pixlst", {"--version"}, false},
      {"pixlst", {"--help", "*.*"}, true},
      {"pix-off", {"--help"}, true},
      {"pix-off", {"--version"}, false},
      {"pix-off", {"--help", "PIXTALO.CFG"}, true},
  };
  for (const Case& c : cases) {
    std::string what = c.program;
    for (const std::string& a : c.arguments) what += " " + a;
    ScratchDir board;
    copy_sample_board(board);
    const auto before = folder_snapshot(board.path());
    RunResult r = run_in(board, c.program, c.arguments);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.errors, "") << what;
    EXPECT_EQ(r.output, c.help ? help_text(c.program) : version_text(c.program)) << what;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << what << ": a screen was drawn";
    EXPECT_TRUE(folder_snapshot(board.path()) == before) << what << " changed the board";
  }
}

TEST(CommandOptions, HelpIsTheProgramsOwnUsageText) {
  ScratchDir empty;
  // pixlst's: the synopsis and the options, then the usage text it shows without arguments (there
  // with exit status 1), which says nothing of a shell.
  RunResult bare = run_in(empty, "pixlst", {});
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(testing_support::text_lines(bare.output).size(), 14u);
  const std::string lister_help = help_text("pixlst");
  ASSERT_GE(lister_help.size(), bare.output.size());
  EXPECT_EQ(lister_help.substr(lister_help.size() - bare.output.size()), bare.output);
  EXPECT_NE(lister_help.find("quote it"), std::string::npos) << lister_help;

  // pix-off's: the synopsis, then the usage lines it shows without a command tail.
  bare = run_in(empty, "pix-off", {});
  EXPECT_EQ(bare.status, 1);
  bare.output = testing_support::without_run_heading(bare.output);
  const std::string help = help_text("pix-off");
  ASSERT_GE(help.size(), bare.output.size());
  EXPECT_EQ(help.substr(help.size() - bare.output.size()), bare.output);
  EXPECT_EQ(help.find("PIXTAL configuration file. (i.e.  PIX-OFF PIXTALO.CFG)"),
            help.size() - bare.output.size() + bare.output.find("PIXTAL configuration file."));
}

TEST(CommandOptions, UsageOfHelpIsTheManualPagesSynopsisAndNamesEveryOption) {
  for (const char* program : kPrograms) {
    const std::string help = help_text(program);
    const std::vector<std::string> synopsis = man_synopsis(program);
    EXPECT_EQ(usage_block(program, help), synopsis) << program << "\n" << help;
    const std::vector<std::string> options = man_options(program);
    EXPECT_GE(options.size(), 3u) << program << ": the manual page lists no options";
    for (const std::string& option : options) {
      EXPECT_NE(help.find("\n  " + option + " "), std::string::npos)
          << program << " --help does not explain " << option;
    }
  }
}

TEST(CommandOptions, DoubleDashEndsTheOptionsAndOtherWordsKeepTheirOldMeaning) {
  // pixtal: a configuration file really named --help runs as PIXTAL.CFG does.
  ScratchDir plain, dashed;
  copy_sample_board(plain);
  copy_sample_board(dashed);
  dashed.write("--help", dashed.read("PIXTAL.CFG"));
  RunResult expected = run_in(plain, "pixtal", {"PIXTAL.CFG"});
  ASSERT_EQ(expected.status, 0) << expected.errors;
  RunResult r = run_in(dashed, "pixtal", {"--", "--help"});
  EXPECT_EQ(r.status, 0) << r.errors;
  std::string transcript = testing_support::without_run_heading(expected.output);
  transcript.replace(transcript.find("PIXTAL.CFG:"), 11, "--HELP:    ");
  EXPECT_EQ(testing_support::without_run_heading(r.output), transcript);
  for (const char* dir : {"pcb/dir/DIR1", "pcb/dir/DIR2", "pcb/dir/DIR3", "pcb/dir/DIR4"})
    EXPECT_EQ(dashed.read(dir), plain.read(dir)) << dir;

  // pixlst lists a file named --help; pix-off reads a configuration file of that name.
  ScratchDir folder;
  folder.write("--help", "GIF89a");
  r = run_in(folder, "pixlst", {"--", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.find("  File Template: --help\r\n"), 0u) << r.output;
  EXPECT_NE(r.output.find("\r\n--HELP        "), std::string::npos) << r.output;

  ScratchDir remover;
  remover.write("--help", "DIR1\r\n");
  remover.write("DIR1", "A.GIF  1  01-01-90  x\r\n                               | [1x1x2]\r\n");
  r = run_in(remover, "pix-off", {"--", "--help"}, "yy");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.output.find("Opening configuration file: --HELP"), std::string::npos) << r.output;
  EXPECT_EQ(remover.read("DIR1"), "A.GIF  1  01-01-90  x\r\n");

  // A word that is no option of the program is the start of the command tail, as it always was.
  ScratchDir board;
  copy_sample_board(board);
  r = run_in(board, "pixtal", {"--chek", "PIXTAL.CFG"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Error: --CHEK PIXTAL.CFG is an invalid filename!"), std::string::npos)
      << r.output;
  r = run_in(board, "pixlst", {"-h"});
  EXPECT_EQ(r.output, "Error - no files match: -h\r\n\r\n0 files listed.\r\n");
}

}  // namespace
