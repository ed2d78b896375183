// pixtal's picture folders as a sysop meets them, run as the real executable in scratch boards:
// a folder that is missing, one listed twice, and a lister that fails part way through a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::vector<std::string> kEnvironment = {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C"};

// The lines of a transcript that name a fault of pixtal.
std::vector<std::string> fault_lines(const std::string& output) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while ((at = output.find("pixtal: ", at)) != std::string::npos) {
    if (at == 0 || output[at - 1] == '\n')
      found.push_back(output.substr(at, output.find('\n', at) - at));
    at += 8;
  }
  return found;
}

// A board of the given picture folders: PICS holds SUN (640 x 480) and a damaged X.GIF, MORE
// holds MOON (320 x 200); DIR1 lists both pictures. The reports and lists of a last good run
// stand beside them.
class Board {
 public:
  explicit Board(const std::vector<std::string>& folders) {
    std::vector<std::string> config = {"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM", "ANSI"};
    config.insert(config.end(), folders.begin(), folders.end());
    dir.write("PIXTAL.CFG", crlf_lines(config));
    dir.write("PIXTALO.CFG", crlf_lines({"DIR1"}));
    dir.write("DIR1", kDirFile);
    dir.write("PICS/SUN.GIF", gif_bytes(640, 480, packed_for_colours(256), 5000));
    dir.write("PICS/X.GIF", std::string(2000, 'x'));
    dir.write("MORE/MOON.GIF", gif_bytes(320, 200, packed_for_colours(16), 7000));
    for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP"})
      dir.write(name, std::string("last good ") + name + "\r\n");
  }

  RunResult pixtal(const std::string& program = executable("pixtal")) const {
    return testing_support::run(program, {"PIXTAL.CFG"}, dir.path(), {}, kEnvironment);
  }

  // A copy of pixtal beside a stand-in pixlst, a shell script that gets the real one in
  // $REAL_PIXLST and the template as $1.
  std::string pixtal_with_lister(const std::string& script) const {
    dir.make_dir("bin");
    fs::copy_file(executable("pixtal"), dir.at("bin/pixtal"));
    dir.write("bin/pixlst", "#!/bin/sh\n" + script);
    fs::permissions(dir.at("bin/pixlst"), fs::perms::owner_all);
    return dir.at("bin/pixtal");
  }
  RunResult pixtal_with(const std::string& program) const {
    return testing_support::run(program, {"PIXTAL.CFG"}, dir.path(), {},
                                {"SOURCE_DATE_EPOCH=644220000", "TZ=UTC", "LC_ALL=C",
                                 "REAL_PIXLST=" + executable("pixlst")});
  }

  // The DIR file and the reports as they were; with `lists`, PIXTAL.BAD and PIXTAL.DUP too.
  void expect_last_good_run_kept(bool lists) const {
    EXPECT_EQ(dir.read("DIR1"), kDirFile);
    for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP"}) {
      if (!lists && std::string(name).starts_with("PIXTAL.")) continue;
      EXPECT_EQ(dir.read(name), std::string("last good ") + name + "\r\n") << name;
    }
  }

  static constexpr const char* kDirFile =
      "SUN.GIF          5000  05-01-93  A sunset over the harbour\r\n"
      "MOON.GIF         7000  05-01-93  The moon over the hills\r\n";
  ScratchDir dir;
};

// A label, blanks up to the status column (70) and the status there, as a transcript line.
std::string at_status(std::string label, const std::string& status) {
  label.resize(69, ' ');
  return label + status + "\n";
}

std::string folder_lines(const std::string& entry, const std::string& status) {
  return at_status("Analyzing GIF directory " + entry + ": ", "DONE") +
         at_status("     Adding files to database:", status);
}

const std::string kMissingCaution =
    "Caution:  These picture folders do not exist or cannot be read:\n";
const std::string kKeptLines =
    "          The reports PIXTAL and PIXTALG, PIXTAL.BAD and PIXTAL.DUP of the last\n"
    "          run are kept.  Please check the folders and run PIXTAL again.\n";

bool has(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

// A folder that is renamed, or a CD that is not mounted, is no empty folder: the run annotates
// what it found, keeps the reports and lists of the last good run, says which folders were
// missing and ends with exit status 2.
TEST(MissingFolder, KeepsTheLastGoodRunAndEndsWithStatus2) {
  Board board({"PICS", "MORE", "CDROM\\GIFS"});
  std::filesystem::rename(board.dir.at("MORE"), board.dir.at("MORE.OLD"));
  RunResult r = board.pixtal();
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(has(r.output, "\n" + folder_lines("PICS", "DONE") + "\n" +
                                folder_lines("MORE", "Missing!") + "\n" +
                                folder_lines("CDROM\\GIFS", "Missing!")))
      << r.output;
  EXPECT_TRUE(has(
      r.output, "\n\n" + kMissingCaution + "          MORE\n          CDROM\\GIFS\n" + kKeptLines))
      << r.output;
  // What was found is annotated; the other cautions and the reports are not this run's.
  EXPECT_EQ(board.dir.read("DIR1"),
            "SUN.GIF          5000  05-01-93  A sunset over the harbour       [640x480x256]\r\n"
            "MOON.GIF         7000  05-01-93  The moon over the hills\r\n");
  EXPECT_FALSE(has(r.output, "Created Report Files"));
  EXPECT_FALSE(has(r.output, "PIXTAL has detected GIF files that are not up to par"));
  for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP"})
    EXPECT_EQ(board.dir.read(name), std::string("last good ") + name + "\r\n") << name;
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3", "PIXTAL.$$4", "PIXTAL.$$5"})
    EXPECT_FALSE(board.dir.exists(name)) << name;

  // The folder back in place: a good run writes this run's reports and lists again.
  std::filesystem::rename(board.dir.at("MORE.OLD"), board.dir.at("MORE"));
  board.dir.write("PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM",
                                            "ANSI", "PICS", "MORE"}));
  r = board.pixtal();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(board.dir.read("PIXTAL.BAD"), "X        GIF\r\n");
  EXPECT_FALSE(board.dir.exists("PIXTAL.DUP"));
  EXPECT_TRUE(has(board.dir.read("PIXTAL"), "MOON"));
  EXPECT_TRUE(has(board.dir.read("DIR1"), "[320x200x16]"));
}

TEST(MissingFolder, EveryFolderMissingTouchesNothing) {
  Board board({"GONE", "GIFS\\OFFLINE"});
  RunResult r = board.pixtal();
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(has(r.output, folder_lines("GONE", "Missing!"))) << r.output;
  EXPECT_TRUE(
      has(r.output, "NOTE: No valid GIF files were found in any of the specified directories!"));
  EXPECT_TRUE(has(r.output, kMissingCaution + "          GONE\n          GIFS\\OFFLINE\n"));
  board.expect_last_good_run_kept(true);
}

// Without lists of an earlier run there is nothing to keep: the run leaves none of its own.
TEST(MissingFolder, WithoutEarlierListsLeavesNone) {
  Board board({"PICS", "GONE"});
  for (const char* name : {"PIXTAL.BAD", "PIXTAL.DUP"}) std::filesystem::remove(board.dir.at(name));
  RunResult r = board.pixtal();
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_FALSE(board.dir.exists("PIXTAL.BAD"));
  EXPECT_FALSE(board.dir.exists("PIXTAL.DUP"));
  EXPECT_EQ(board.dir.read("PIXTAL"), "last good PIXTAL\r\n");
}

// The last good run's lists survive a run that ends in a fault during the scan (a folder line
// naming a link to itself), and a later run with a missing folder then keeps those lists, as it
// says.
TEST(MissingFolder, TheLastGoodListsSurviveAFaultedRunBeforeIt) {
  Board board({"PICS", "MORE"});
  RunResult r = board.pixtal();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string bad = board.dir.read("PIXTAL.BAD");
  board.dir.write("MORE/SUN.GIF", gif_bytes(640, 480, packed_for_colours(256), 5000));
  r = board.pixtal();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string duplicates = board.dir.read("PIXTAL.DUP");
  ASSERT_EQ(board.dir.read("PIXTAL.BAD"), bad);

  fs::create_symlink("LOOP", board.dir.at("LOOP"));
  board.dir.write("PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM",
                                            "ANSI", "PICS", "MORE", "LOOP"}));
  r = board.pixtal();
  EXPECT_EQ(r.status, 255) << r.output;
  EXPECT_EQ(board.dir.read("PIXTAL.BAD"), bad);
  EXPECT_EQ(board.dir.read("PIXTAL.DUP"), duplicates);

  board.dir.write("PIXTAL.CFG", crlf_lines({"PIXTALO.CFG", "Pictures", "1", "32", "Sub", "IBM",
                                            "ANSI", "PICS", "MORE", "GONE"}));
  r = board.pixtal();
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(has(r.output, kKeptLines)) << r.output;
  EXPECT_EQ(board.dir.read("PIXTAL.BAD"), bad);
  EXPECT_EQ(board.dir.read("PIXTAL.DUP"), duplicates);
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.$$3", "PIXTAL.$$4", "PIXTAL.$$5"})
    EXPECT_FALSE(board.dir.exists(name)) << name;
}

// A folder listed twice, in another spelling or the same, is scanned once: its pictures are no
// duplicates, every entry is tagged and the screen keeps its two lines a folder.
TEST(RepeatedFolder, IsScannedOnce) {
  Board board({"PICS", "pics/", "MORE", "PICS"});
  RunResult r = board.pixtal();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(has(
      r.output, "\n" + folder_lines("PICS", "DONE") + "\n" + folder_lines("PICS/", "Repeated!") +
                    "\n" + folder_lines("MORE", "DONE") + "\n" + folder_lines("PICS", "Repeated!")))
      << r.output;
  EXPECT_FALSE(has(r.output, "Duplicate GIF files were found"));
  EXPECT_FALSE(board.dir.exists("PIXTAL.DUP"));
  EXPECT_EQ(board.dir.read("DIR1"),
            "SUN.GIF          5000  05-01-93  A sunset over the harbour       [640x480x256]\r\n"
            "MOON.GIF         7000  05-01-93  The moon over the hills          [320x200x16]\r\n");
  EXPECT_EQ(board.dir.read("PIXTAL.BAD"), "X        GIF\r\n");
}

// A listing counts only when pixlst ended normally and its count line agrees: a lister killed
// after three lines, one that fails, and one whose listing is cut stop the run with a fault
// naming the folder, before any DIR file or report is changed.
TEST(FailedLister, IsAFaultNamingTheFolderAndChangesNothingAfterIt) {
  struct Case {
    const char* what;
    std::string script;
    std::string fault;
  } const cases[] = {
      {"killed after three lines",
       "case \"$1\" in MORE*) \"$REAL_PIXLST\" \"$@\" | head -n 3; kill -KILL $$;; esac\n"
       "exec \"$REAL_PIXLST\" \"$@\"\n",
       "pixtal: pixlst failed on picture folder MORE (exit status 137)"},
      {"an exit status",
       "case \"$1\" in MORE*) \"$REAL_PIXLST\" \"$@\"; exit 2;; esac\n"
       "exec \"$REAL_PIXLST\" \"$@\"\n",
       "pixtal: pixlst failed on picture folder MORE (exit status 2)"},
      {"a listing cut short, exit status 0",
       "case \"$1\" in MORE*) \"$REAL_PIXLST\" \"$@\" | head -n 3; exit 0;; esac\n"
       "exec \"$REAL_PIXLST\" \"$@\"\n",
       "pixtal: pixlst's listing of picture folder MORE has no closing count line"},
      {"a count that disagrees",
       "case \"$1\" in MORE*) \"$REAL_PIXLST\" \"$@\" | sed 's/^1 files/4 files/'; exit 0;; esac\n"
       "exec \"$REAL_PIXLST\" \"$@\"\n",
       "pixtal: pixlst's listing of picture folder MORE says 4 files listed but holds 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board({"PICS", "MORE"});
    RunResult r = board.pixtal_with(board.pixtal_with_lister(c.script));
    EXPECT_EQ(r.status, 255) << r.output << r.errors;
    EXPECT_EQ(fault_lines(r.output), std::vector<std::string>{c.fault}) << r.output;
    board.expect_last_good_run_kept(false);
  }
}

TEST(FailedLister, AWholeListingThroughTheStandInIsUsed) {
  Board board({"PICS", "MORE"});
  RunResult r = board.pixtal_with(board.pixtal_with_lister("exec \"$REAL_PIXLST\" \"$@\"\n"));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(board.dir.read("DIR1").find("[320x200x16]"), std::string::npos)
      << board.dir.read("DIR1");
}

}  // namespace
