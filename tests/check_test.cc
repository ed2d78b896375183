// pixtal --check run as a sysop runs it: on the sample board its report is the expected one, its
// diffs are exactly what a real run then does, and not a byte, a file or a file time of the board
// changes; on a small board of its own it names what a sysop should know. PIXTAL_WRITE_EXPECTED=1
// writes the expected report instead of comparing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/gif_files.h"
#include "tests/support/sample_board.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::copy_sample_board;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::folder_snapshot;
using testing_support::gif_bytes;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::source_path;
using Lines = std::vector<std::string>;

// Paths on disk, relative to the board, of the files whose bytes are kept before a real run. The
// map of listed names in the comparison test holds the same four paths. A path present there but
// absent here would be looked up as an empty string and compared against that.
const char* const kDirFiles[] = {"pcb/dir/DIR1", "pcb/dir/DIR2", "pcb/dir/DIR3", "pcb/dir/DIR4"};

// A run with the clock of the report headings fixed and its private folder under `temporary`.
RunResult pixtal(const std::string& folder, const std::vector<std::string>& arguments,
                 const ScratchDir& temporary) {
  // The epoch value is 1 June 1990, 06:00 UTC, so headings come out alike on every run of the
  // tests. TMPDIR leads into a folder of the test's own, which is how the tests can see whether
  // anything was left behind.
  return testing_support::run(
      executable("pixtal"), arguments, folder, {},
      {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C", "TMPDIR=" + temporary.path()});
}

std::string expected_path(const std::string& name) {
  return source_path("tests/expected/check/" + name);
}

void expect_report(const std::string& name, const std::string& actual) {
  const char* flag = std::getenv("PIXTAL_WRITE_EXPECTED");
  // Exactly "1" turns on writing. The function then returns without comparing, so a run in this
  // mode says nothing about whether the report is right. Unset or any other value compares.
  if (flag && std::string(flag) == "1") {
    fs::create_directories(fs::path(expected_path(name)).parent_path());
    testing_support::write_file(expected_path(name), actual);
    return;
  }
  EXPECT_EQ(actual, read_file(expected_path(name))) << "differs from expected " << name;
}

// A final line end adds no empty line, so "a" and "a\n" both give one line, while "a\n\nb" gives
// three. Empty text gives none. A CR stays at the end of its line for the caller to handle.
Lines split_lines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A DIR file as the annotation reads it: lines without CR, up to a Ctrl-Z, trailing blanks gone.
Lines dir_lines(const std::string& bytes) {
  // Without a Ctrl-Z, find gives npos and substr takes the whole text.
  Lines lines = split_lines(bytes.substr(0, bytes.find('\x1a')));
  for (std::string& line : lines) {
    // The CR goes first, since blanks in front of it would otherwise not be at the end of the
    // line: "AB  \r" becomes "AB  " and then "AB".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // On an empty or all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
  }
  return lines;
}

// The unified diffs of a report, by DIR file name: the lines of their hunks, header first.
std::map<std::string, Lines> report_diffs(const std::string& report) {
  std::map<std::string, Lines> diffs;
  const Lines lines = split_lines(report);
  // The bound is written as i + 1 because a header is recognised by two lines together, and
  // because size() - 1 would wrap on an empty report.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // A removed line may also begin with dashes, so "--- DIR1" counts as a header only when "+++
    // DIR1 after the run" follows it. The name is what stands after the first four characters.
    if (lines[i].rfind("--- ", 0) != 0 ||
        lines[i + 1] != "+++ " + lines[i].substr(4) + " after the run")
      continue;
    // The map entry is made here even if no hunk follows, so the size of the map counts headers
    // found.
    Lines& hunks = diffs[lines[i].substr(4)];
    // Hunk lines begin with a blank, minus, plus or @. An empty context line still has its leading
    // blank, so a truly empty line ends the diff, as does the line of counts, "DIR1: 1 entry
    // tagged". The outer loop then steps past that ending line.
    for (i += 2; i < lines.size() && !lines[i].empty() &&
                 std::string(" -+@").find(lines[i][0]) != std::string::npos;
         ++i)
      hunks.push_back(lines[i]);
  }
  return diffs;
}

// The old lines with the hunks applied; every context and removed line must match.
Lines patched(const Lines& old_lines, const Lines& hunks) {
  Lines result;
  // Index of the first old line not yet copied or consumed. It only moves forward, so hunks must
  // come in file order.
  std::size_t next = 0;
  for (const std::string& line : hunks) {
    if (line[0] == '@') {
      // A unified diff leaves out a count of 1, as in "@@ -5 +5 @@". The scan then fills one value
      // and the count keeps its default.
      int old_first = 0, old_count = 1;
      if (std::sscanf(line.c_str(), "@@ -%d,%d", &old_first, &old_count) < 1) ADD_FAILURE() << line;
      // Line numbers in the header start at 1, so "@@ -6,4 +6,4 @@" gives start 5 and the five
      // lines before it are copied unchanged. With a count of 0 the number names the line after
      // which text is inserted, so "-3,0" copies three lines and nothing is subtracted.
      const std::size_t start =
          static_cast<std::size_t>(old_count == 0 ? old_first : old_first - 1);
      while (next < start && next < old_lines.size()) result.push_back(old_lines[next++]);
    } else if (line[0] == '+') {
      result.push_back(line.substr(1));
    } else {
      // This expectation does not stop the function, so the test of the same bound below is still
      // needed to keep the index inside the old lines.
      EXPECT_LT(next, old_lines.size()) << line;
      if (next < old_lines.size()) {
        EXPECT_EQ(old_lines[next], line.substr(1));
      }
      if (line[0] == ' ') result.push_back(line.substr(1));
      // Context and removed lines both use up an old line; only the context line also goes into
      // the result. Added lines leave the index alone.
      ++next;
    }
  }
  while (next < old_lines.size()) result.push_back(old_lines[next++]);
  // By now the old lines after the last hunk have been copied too, so the result is the whole file
  // and can be compared with the whole file a run leaves.
  return result;
}

TEST(Check, SampleBoardGivesTheExpectedReportAndTouchesNothing) {
  ScratchDir board, temporary, elsewhere;
  copy_sample_board(board);
  // Taken after the copy and before the first check, so any difference later comes from the
  // checks.
  const auto before = folder_snapshot(board.path());

  RunResult inside = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_EQ(inside.status, 1) << inside.errors;  // as diff: something would change
  EXPECT_EQ(inside.errors, "");
  expect_report("sample-board.report", inside.output);
  EXPECT_TRUE(folder_snapshot(board.path()) == before) << "the check changed the board";
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "the private folder was left";

  // From another folder, the configuration file named with its folder: the same report.
  RunResult outside = pixtal(elsewhere.path(), {"--check", board.at("PIXTAL.CFG")}, temporary);
  // The working folder is now another one, so the board's files can be found only through the
  // folder in the argument. The output must match the first run's in full, heading included, and
  // nothing may appear in the working folder.
  EXPECT_EQ(outside.status, 1);
  EXPECT_EQ(outside.output, inside.output);
  EXPECT_TRUE(folder_snapshot(board.path()) == before);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

TEST(Check, ItsDiffsAreWhatTheRunThenDoes) {
  ScratchDir board, temporary;
  copy_sample_board(board);
  // The real run below rewrites the DIR files in place, so their bytes are saved now, both as the
  // base for the patches and to tell whether a file changed.
  std::map<std::string, std::string> old_bytes;
  for (const char* dir : kDirFiles) old_bytes[dir] = board.read(dir);

  RunResult check = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  ASSERT_EQ(check.status, 1) << check.output;
  const auto diffs = report_diffs(check.output);
  // Three of the four DIR files change. The fourth goes through the branch below that expects "no
  // change", so both outcomes are covered.
  EXPECT_EQ(diffs.size(), 3u) << check.output;

  // The real run works on the same board the check has just read, so its results can be set
  // against the check's diffs.
  RunResult run = pixtal(board.path(), {"PIXTAL.CFG"}, temporary);
  ASSERT_EQ(run.status, 0) << run.errors;
  // The names as the second configuration file lists them, upper-cased.
  const std::map<std::string, std::string> listed = {{"PCB\\DIR\\DIR1", "pcb/dir/DIR1"},
                                                     {"PCB/DIR/DIR2", "pcb/dir/DIR2"},
                                                     {"PCB/DIR\\DIR3", "pcb/dir/DIR3"},
                                                     {"PCB\\DIR\\DIR4", "pcb/dir/DIR4"}};
  // The report knows a file by its listed name, the test reads it by its path on disk; each pair
  // joins the two.
  for (const auto& [name, path] : listed) {
    const std::string after = board.read(path);
    auto diff = diffs.find(name);
    if (diff == diffs.end()) {
      EXPECT_NE(check.output.find("\n" + name + ": no change\n"), std::string::npos) << name;
      EXPECT_EQ(after, old_bytes[path]) << name << " changed though the check said it would not";
      continue;
    }
    // Both sides pass through dir_lines, so a difference in line ends or trailing blanks alone
    // does not count here.
    EXPECT_EQ(patched(dir_lines(old_bytes[path]), diff->second), dir_lines(after)) << name;
    // Raw bytes are compared here: a file for which the check gave a diff must really have been
    // rewritten differently.
    EXPECT_NE(after, old_bytes[path]) << name;
  }

  // After the run, nothing is left to do.
  const auto before = folder_snapshot(board.path());
  // A second check on the annotated board must exit with 0 where the first gave 1. A tag the run
  // wrote but the check would write differently would show up here.
  RunResult again = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("\n0 of 4 DIR files would change.\n"), std::string::npos)
      << again.output;
  EXPECT_TRUE(report_diffs(again.output).empty());
  EXPECT_TRUE(folder_snapshot(board.path()) == before);
}

void set_time(const ScratchDir& dir, const std::string& name, std::time_t when) {
  // The first element is the access time, the second the modification time; both get whole
  // seconds.
  timespec times[2] = {{when, 0}, {when, 0}};
  // A failed assertion in this helper returns from the helper only; the calling test is marked
  // failed but goes on.
  ASSERT_EQ(utimensat(AT_FDCWD, dir.at(name).c_str(), times, 0), 0) << name;
}

// A DIR line with a tag appended to end in column 78, as a run writes it.
std::string tagged(std::string line, const std::string& tag) {
  // The line is padded, or cut if longer, to leave just enough room for the tag. "[320x200x16]"
  // has 12 characters, so the line becomes 66 long and the tag fills columns 67 to 78.
  line.resize(78 - tag.size(), ' ');
  return line + tag;
}

TEST(Check, NamesWhatASysopShouldKnow) {
  ScratchDir board, temporary;
  // The picture folders start at the eighth line. GONE is never created, which gives the missing
  // folder of the report and the exit status 2.
  board.write("PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Board", "1", "32", "Sub", "IBM", "ANSI",
                                        "PICS", "MORE", "GONE", "ART"}));
  board.write("PIXTALO.CFG", crlf_lines({"DIR1"}));
  // Each entry stands for one case, and their order matters: it fixes the hunk line numbers and
  // the order of the names in the report's lists of entries.
  board.write(
      "DIR1",
      crlf_lines({"PIC.GIF          2000  05-26-90  A picture",
                  "OFFLINE.GIF      2000  05-26-90  Gone to tape",
                  "SAME.GIF         2000  05-26-90  In two folders",
                  "BROKEN.GIF        600  05-26-90  Not a picture",
                  "LONG.GIF         2000  05-26-90  Its file has a long name",
                  "RESIZED.GIF      1234  05-26-90  Uploaded again",
                  "parrot.gif       2000  05-26-90  Written in small letters",
                  "ALIEN.GIF        2000  05-26-90  In three folders",
                  tagged("STALE.GIF        2000  05-26-90  Retouched since", "[320x200x16]")}));
  // A picture made with these arguments is reported as 2000 bytes and [640x480x256]. The size has
  // to equal the one in the entry for the entry to be tagged.
  board.write("PICS/PIC.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("PICS/SAME.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("PICS/UNLISTED.GIF", gif_bytes(320, 200, 0xF7, 2000));
  // The entry carries [320x200x16] but the file is 640x480x256, so this one counts as retagged,
  // while PIC.GIF counts as tagged.
  board.write("PICS/STALE.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("PICS/RESIZED.GIF", gif_bytes(640, 480, 0xF7, 2000));
  // The file has the 600 bytes its entry states, so the reason reported is the damage and not a
  // differing size.
  board.write("PICS/BROKEN.GIF", std::string(600, 'x'));
  // This name and .hidden.gif are reported as invisible to the DOS search. The next file already
  // holds LONGNAME.GIF, and the suggested new name is LONGNA~1.GIF.
  board.write("PICS/long name.gif", gif_bytes(800, 600, 0xF7, 2000));
  board.write("PICS/longname.gif", gif_bytes(800, 600, 0xF7, 2000));
  board.write("PICS/.hidden.gif", gif_bytes(800, 600, 0xF7, 2000));
  board.write("PICS/notes.txt", "not a picture");
  // Written in small letters on disk, yet reported as MORE\SAME.GIF and paired with PICS\SAME.GIF:
  // file names are compared without regard to case, unlike the entries in a DIR file.
  board.write("MORE/same.gif", gif_bytes(1024, 768, 0xF7, 3000));
  // The entry parrot.gif gets no tag because of its small letters, but this picture is not
  // reported among those that no DIR file lists.
  board.write("PICS/PARROT.GIF", gif_bytes(320, 200, 0xF7, 2000));
  board.write("PICS/ALIEN.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("MORE/ALIEN.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("ART/alien.gif", gif_bytes(800, 600, 0xF7, 2500));
  for (const char* name : {"PICS/PIC.GIF", "PICS/SAME.GIF", "PICS/UNLISTED.GIF", "PICS/BROKEN.GIF",
                           "PICS/STALE.GIF", "PICS/RESIZED.GIF", "MORE/same.gif"})
    set_time(board, name, 643680000);  // 05-26-1990
  // Taken after the file times are set, since those changes belong to the setup.
  const auto before = folder_snapshot(board.path());

  RunResult r = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_EQ(r.status, 2) << r.output;  // a missing folder is trouble
  EXPECT_EQ(r.output,
            "pixtal --check PIXTAL.CFG: what a run would do; nothing has been written.\n"
            "\n"
            "--- DIR1\n"
            "+++ DIR1 after the run\n"
            "@@ -1,4 +1,4 @@\n"
            "-PIC.GIF          2000  05-26-90  A picture\n"
            "+PIC.GIF          2000  05-26-90  A picture                       [640x480x256]\n"
            " OFFLINE.GIF      2000  05-26-90  Gone to tape\n"
            " SAME.GIF         2000  05-26-90  In two folders\n"
            " BROKEN.GIF        600  05-26-90  Not a picture\n"
            "@@ -6,4 +6,4 @@\n"
            " RESIZED.GIF      1234  05-26-90  Uploaded again\n"
            " parrot.gif       2000  05-26-90  Written in small letters\n"
            " ALIEN.GIF        2000  05-26-90  In three folders\n"
            "-STALE.GIF        2000  05-26-90  Retouched since                  [320x200x16]\n"
            "+STALE.GIF        2000  05-26-90  Retouched since                 [640x480x256]\n"
            "DIR1: 1 entry tagged, 1 retagged, 0 untagged\n"
            "\n"
            "Picture folders that do not exist or cannot be read:\n"
            "  GONE: does not exist\n"
            "\n"
            "GIF files the DOS search cannot see (long or odd names):\n"
            "  PICS\\.hidden.gif: rename it HIDDEN.GIF\n"
            "  PICS\\long name.gif: rename it LONGNA~1.GIF\n"
            "\n"
            "DIR entries whose picture is in no folder (off-line):\n"
            "  DIR1: OFFLINE.GIF\n"
            "  DIR1: LONG.GIF\n"
            "\n"
            "DIR entries of a picture that get no tag, and why:\n"
            "  DIR1: SAME.GIF: a duplicate name, found 2 times (see the duplicates)\n"
            "  DIR1: BROKEN.GIF: its file is damaged (PICS\\BROKEN.GIF)\n"
            "  DIR1: RESIZED.GIF: says 1234 bytes, the picture has 2000\n"
            "  DIR1: parrot.gif: not in capitals; entries are matched as the board writes them "
            "(PARROT.GIF)\n"
            "  DIR1: ALIEN.GIF: a duplicate name, found 3 times (see the duplicates)\n"
            "\n"
            "Pictures that no DIR file lists:\n"
            "  PICS\\LONGNAME.GIF\n"
            "  PICS\\UNLISTED.GIF\n"
            "\n"
            "Duplicates (PIXTAL.DUP would list them; none gets a tag; erase all but one):\n"
            "  ALIEN.GIF, found 3 times:\n"
            "    PICS\\ALIEN.GIF  2000 bytes  [640x480x256]\n"
            "    MORE\\ALIEN.GIF  2000 bytes  [640x480x256]\n"
            "    ART\\ALIEN.GIF  2500 bytes  [800x600x256]\n"
            "  SAME.GIF, found 2 times:\n"
            "    PICS\\SAME.GIF  2000 bytes  [640x480x256]\n"
            "    MORE\\SAME.GIF  3000 bytes  [1024x768x256]\n"
            "\n"
            "Damaged files (PIXTAL.BAD would list them):\n"
            "  PICS\\BROKEN.GIF: damaged\n"
            "\n"
            "1 of 1 DIR files would change.\n");
  EXPECT_TRUE(folder_snapshot(board.path()) == before);
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

// A board of one picture folder and one DIR file of `dir_bytes`.
void write_small_board(ScratchDir& board, const std::string& dir_bytes) {
  board.write("PIXTAL.CFG",
              crlf_lines({"PIXTALO.CFG", "Board", "1", "32", "Sub", "IBM", "ANSI", "PICS"}));
  board.write("PIXTALO.CFG", crlf_lines({"DIR1"}));
  board.write("DIR1", dir_bytes);
  // Both pictures have 2000 bytes, so entries naming them must say 2000 to be tagged. A test whose
  // DIR file leaves out LATE.GIF simply has one unlisted picture.
  board.write("PICS/PIC.GIF", gif_bytes(640, 480, 0xF7, 2000));
  board.write("PICS/LATE.GIF", gif_bytes(320, 200, 0xF7, 2000));
}

// A GIF cut short is named so, in the damaged files and as the reason its entry gets no tag.
TEST(Check, AGifCutShortIsSaidSo) {
  ScratchDir board, temporary;
  write_small_board(board, crlf_lines({"PIC.GIF          2000  05-26-90  A picture",
                                       "CUT.GIF          2000  05-26-90  Half a picture"}));
  std::string cut = gif_bytes(640, 480, 0xF7, 2000);
  // Overwriting the last byte keeps the length at 2000, equal to the entry's size, so a size
  // mismatch cannot be given as the reason instead.
  cut.back() = '\x2C';  // image data where the trailer should be
  board.write("PICS/CUT.GIF", cut);
  RunResult r = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_NE(r.output.find("  DIR1: CUT.GIF: its file was cut short (PICS\\CUT.GIF)\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Damaged files (PIXTAL.BAD would list them):\n"
                          "  PICS\\CUT.GIF: cut short\n"),
            std::string::npos)
      << r.output;
}

// A resolution line with its tag from column 34 is its block's tag: a stale one replaced is a
// retag, as the run counts it.
TEST(Check, CountsAColumn34ResolutionLineAsItsBlocksTag) {
  ScratchDir board, temporary;
  // The "|" stands in column 32, the placement that write_small_board configures. The resolution
  // line belongs to PIC.GIF above it, and LATE.GIF has no tag yet.
  write_small_board(board, crlf_lines({"PIC.GIF          2000  05-26-90  A picture",
                                       "                               | [320x200x16]",
                                       "LATE.GIF         2000  05-26-90  After it"}));
  RunResult r = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_NE(r.output.find("+                               | [640x480x256]\n"), std::string::npos)
      << r.output;
  // The retag is PIC.GIF's, on its resolution line; the new tag is LATE.GIF's. Nothing is counted
  // as untagged, although the old tag was replaced.
  EXPECT_NE(r.output.find("\nDIR1: 1 entry tagged, 1 retagged, 0 untagged\n"), std::string::npos)
      << r.output;
}

TEST(Check, ALineTooLongToBeHeldGetsTheRunsAnswer) {
  ScratchDir board, temporary;
  const std::string long_line(70000, 'x');
  write_small_board(
      board, crlf_lines({"PIC.GIF          2000  05-26-90  Before it", "", "", "", "", long_line,
                         "", "", "", "", "LATE.GIF         2000  05-26-90  After it"}));
  const std::string old_bytes = board.read("DIR1");

  RunResult check = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
  EXPECT_EQ(check.status, 1) << check.output << check.errors;
  // Both entries are counted, so the annotation goes on past the long line.
  EXPECT_NE(check.output.find("\nDIR1: 2 entries tagged, 0 retagged, 0 untagged\n"),
            std::string::npos)
      << check.output;
  const auto diffs = report_diffs(check.output);
  // This has to stop the test, because diffs.at below throws if the name is absent.
  ASSERT_EQ(diffs.count("DIR1"), 1u) << check.output;

  RunResult run = pixtal(board.path(), {"PIXTAL.CFG"}, temporary);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  // The long line is in no hunk, so patched copies it from the old file, and the run must have
  // left it as it was.
  EXPECT_EQ(patched(dir_lines(old_bytes), diffs.at("DIR1")), dir_lines(board.read("DIR1")));
}

TEST(Check, SaysWhichBytesBesidesTheTagsARewriteChanges) {
  const std::string entry = "PIC.GIF          2000  05-26-90  A picture";
  // This entry is no GIF and gets no tag, so whatever changes on its line is the line end or the
  // blanks.
  const std::string other = "ORBITS.ZIP      48213  05-01-90  Not a picture";
  struct Case {
    const char* what;
    std::string dir_bytes;
    std::string said;  // the line after the tag counts, or none
  };
  // The remark appears when the second line lacks CR LF or ends in blanks, which the rewrite evens
  // out. The first case already has both right and so expects no remark.
  const Case cases[] = {
      {"CR LF, no trailing blanks", entry + "\r\n" + other + "\r\n", ""},
      {"LF line ends", entry + "\n" + other + "\n", "(and line ends change on other lines)\n"},
      {"no line end at the end", entry + "\r\n" + other, "(and line ends change on other lines)\n"},
      {"trailing blanks", entry + "\r\n" + other + "   \r\n",
       "(and trailing blanks change on other lines)\n"},
      {"both", entry + "\r\n" + other + "   \n",
       "(and trailing blanks and line ends change on other lines)\n"},
  };
  for (const Case& c : cases) {
    ScratchDir board, temporary;
    write_small_board(board, c.dir_bytes);
    RunResult r = pixtal(board.path(), {"--check", "PIXTAL.CFG"}, temporary);
    EXPECT_EQ(r.status, 1) << c.what;
    const std::string counts = "\nDIR1: 1 entry tagged, 0 retagged, 0 untagged\n";
    const std::size_t at = r.output.find(counts);
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << r.output;
    const std::string after = r.output.substr(at + counts.size());
    // What follows the counts is cut after its first line end. With no remark expected, that first
    // line is the empty one, hence "\n".
    EXPECT_EQ(after.substr(0, after.find('\n') + 1), c.said.empty() ? "\n" : c.said)
        << c.what << "\n"
        << r.output;
  }
}

bool holds_private_folder(const ScratchDir& temporary) {
  // Only the prefix is tested, because the rest of the folder's name is not fixed here.
  for (const auto& entry : fs::directory_iterator(temporary.path()))
    if (entry.path().filename().string().rfind("pixtal-check-", 0) == 0) return true;
  return false;
}

TEST(Check, AnInterruptedCheckLeavesNoPrivateFolder) {
  ScratchDir board, temporary, programs;
  copy_sample_board(board);
  // pixtal beside a lister that never finishes its listing: the check waits until interrupted.
  fs::copy_file(executable("pixtal"), programs.at("pixtal"));
  // exec puts sleep in the shell's place, so no second process is left behind it. Its output stays
  // open and empty, which keeps the reader waiting, and the 20 seconds bound how long it could
  // outlive the test.
  programs.write("pixlst", "#!/bin/sh\nexec sleep 20 </dev/null 2>/dev/null\n");
  fs::permissions(programs.at("pixlst"), fs::perms::owner_all, fs::perm_options::add);
  const auto before = folder_snapshot(board.path());
  const std::string program = programs.at("pixtal");
  // Built before the fork, so the child need not put strings together. putenv keeps the pointer it
  // is given instead of copying, so the string must live until the exec.
  const std::string tmpdir = "TMPDIR=" + temporary.path();

  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork failed";
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    // The child leaves with _exit on failure: returning would run the rest of the tests a second
    // time, and exit would flush output buffers inherited from the parent.
    if (chdir(board.path().c_str()) != 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    putenv(const_cast<char*>(tmpdir.c_str()));
    execl(program.c_str(), "pixtal", "--check", "PIXTAL.CFG", static_cast<char*>(nullptr));
    _exit(127);
  }
  // One deadline covers both the wait for the folder and the wait for the end of the process.
  const auto deadline = std::chrono::steady_clock::now() + testing_support::kRunLimit;
  while (!holds_private_folder(temporary) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Not an assertion that stops, so the child is still interrupted and waited for when no folder
  // appeared.
  EXPECT_TRUE(holds_private_folder(temporary)) << "the check made no private folder";
  // Time to reach the lister, which then waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The signal goes to the check's process alone, not to a process group, so the test itself does
  // not signal the lister.
  kill(pid, SIGINT);
  bool timed_out = false;
  // With SIGINT being 2, the expected status is 130, the usual shell value for a program ended by
  // this signal.
  EXPECT_EQ(testing_support::wait_until(pid, deadline, &timed_out), 128 + SIGINT);
  EXPECT_FALSE(timed_out);
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "the private folder was left";
  EXPECT_TRUE(folder_snapshot(board.path()) == before);
}

TEST(Check, ARunThatWouldStopSaysWhyWithExitStatus2) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string last_lines;
  };
  const Case cases[] = {
      {"no configuration file",
       {"--check"},
       "The run would stop here:\n"
       "Error:  You MUST pass PIXTAL a configuration file at runtime!  Please consult\n"
       "        your PIXTAL documentation. \n"},
      {"a missing configuration file",
       {"--check", "NONE.CFG"},
       "The run would stop here:\n"
       "ERROR: Configuration file NONE.CFG does not exist in current directory.\n"
       "       Please correct and retry.\n"},
      {"a bad setting",
       {"--check", "BAD.CFG"},
       "The run would stop here:\n"
       "ERROR: Line 4 of BAD.CFG specifies a '|' placement location\n"
       "       that is not in the range from 1-49.  Please correct and retry.\n"},
  };
  for (const Case& c : cases) {
    ScratchDir board, temporary;
    copy_sample_board(board);
    board.write("BAD.CFG", crlf_lines({"PIXTALO.CFG", "T", "1", "60", "S", "IBM", "ANSI", "PICS"}));
    const auto before = folder_snapshot(board.path());
    RunResult r = pixtal(board.path(), c.arguments, temporary);
    EXPECT_EQ(r.status, 2) << c.what;
    // Stops the test if the output is shorter than the expected ending, since the unsigned
    // subtraction below would wrap and substr would throw.
    ASSERT_GE(r.output.size(), c.last_lines.size()) << c.what;
    // Only the end of the output is compared; what the check prints before it stops is left open.
    EXPECT_EQ(r.output.substr(r.output.size() - c.last_lines.size()), c.last_lines)
        << c.what << "\n"
        << r.output;
    EXPECT_TRUE(folder_snapshot(board.path()) == before) << c.what;
    EXPECT_TRUE(fs::is_empty(temporary.path())) << c.what;
  }
}

}  // namespace
