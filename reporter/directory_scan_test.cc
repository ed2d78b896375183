// Tests of the GIF directory scan through the real pixlst: records loaded, PIXTAL.BAD, the counts,
// the screen lines, the fixed-column reading and the faults of a missing or silent lister.
#include "reporter/directory_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/real_file_system.h"
#include "process/fault.h"
#include "reporter/text_format.h"
#include "tests/support/current_folder.h"
#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"
#include "tests/support/store_write_lock.h"
#include "text/blanks.h"

namespace {

using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::ScratchDir;

// A label, blanks up to the status column (70) and the status text there.
std::string at_status(std::string label, std::string status) {
  label.resize(69, ' ');
  return label + status;
}

struct Expected {
  std::string filename, filesize, filedate, horizontal, vertical, colors;
};

std::string blanks_removed(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Every value whole; the table's column widths are checked in its own tests.
void expect_record(const PictureRecord& r, const Expected& e) {
  EXPECT_EQ(blanks_removed(r.filename), blanks_removed(e.filename));
  EXPECT_EQ(blanks_removed(r.filesize), blanks_removed(e.filesize));
  EXPECT_EQ(blanks_removed(r.filedate), blanks_removed(e.filedate));
  EXPECT_EQ(blanks_removed(r.horizontal), blanks_removed(e.horizontal));
  EXPECT_EQ(blanks_removed(r.vertical), blanks_removed(e.vertical));
  EXPECT_EQ(blanks_removed(r.colors), blanks_removed(e.colors));
}

// The reporter names its work files relative to the current folder: each test runs in its own.
class DirectoryScanTest : public ::testing::Test {
 protected:
  DirectoryScanTest() : state(console) { state.lister_program = executable("pixlst"); }

  // A GIF of the given screen and file size, dated at noon local time.
  void gif(const std::string& name, int width, int height, int colours, std::size_t size,
           int year = 1990, int month = 5, int day = 26) {
    scratch.write(name,
                  gif_bytes(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                            packed_for_colours(colours), size));
    date(name, year, month, day);
  }
  void date(const std::string& name, int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    std::filesystem::last_write_time(scratch.at(name), std::chrono::file_clock::from_sys(when));
  }

  // Every record in insertion order.
  std::vector<PictureRecord> records() {
    std::vector<PictureRecord> all;
    state.table.walk([&](const PictureRecord& record) { all.push_back(record); });
    state.table.close();
    return all;
  }
  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const auto& r : records()) all.push_back(r.filename);
    return all;
  }

  ScratchDir scratch;
  Console console;
  RunState state;
  testing_support::CurrentFolder in_scratch{scratch.path()};
};

TEST_F(DirectoryScanTest, ThreeGifsAndATextFile) {
  gif("GIFS/PIC.GIF", 640, 480, 256, 123456);
  gif("GIFS/SECOND.GIF", 320, 200, 16, 600);
  gif("GIFS/THIRD.GIF", 800, 600, 2, 5000);
  scratch.write("GIFS/X.GIF", "This is a text file, not a picture.\r\n");
  scan_gif_directory(state, "GIFS");

  std::vector<PictureRecord> all = records();
  ASSERT_EQ(all.size(), 3u);
  expect_record(all[0], {"PIC     ", "  123456", "1990/05/26", " 640", " 480", " 256"});
  expect_record(all[1], {"SECOND  ", "     600", "1990/05/26", " 320", " 200", "  16"});
  expect_record(all[2], {"THIRD   ", "    5000", "1990/05/26", " 800", " 600", "   2"});
  EXPECT_EQ(scratch.read("PIXTAL.$$4"), "X        GIF\r\n");
  EXPECT_EQ(state.bad_count, 1);
  EXPECT_TRUE(state.any_valid);

  const Screen& screen = console.screen();
  EXPECT_EQ(screen.row_text(1), "");
  EXPECT_EQ(screen.row_text(2), at_status("Analyzing GIF directory GIFS: ", "DONE"));
  EXPECT_EQ(screen.row_text(3), at_status("     Adding files to database:", "DONE"));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_FALSE(state.table.is_open());
}

TEST_F(DirectoryScanTest, OnlyGifsOfMoreThan511BytesAreLoaded) {
  gif("GIFS/S511.GIF", 640, 480, 256, 511);
  gif("GIFS/S512.GIF", 640, 480, 256, 512);
  gif("GIFS/TINY.GIF", 640, 480, 256, 14);
  scan_gif_directory(state, "GIFS");
  EXPECT_EQ(names(), (std::vector<std::string>{"S512    "}));
  EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
  EXPECT_EQ(state.bad_count, 0);
  EXPECT_TRUE(state.any_valid);
}

// A GIF that pixlst marks as cut short is damaged: in the new PIXTAL.BAD (its work name) among
// the other damaged files, counted with them, not loaded, and handed on with its cause for the
// check.
TEST_F(DirectoryScanTest, AGifCutShortIsDamagedNotLoaded) {
  gif("GIFS/WHOLE.GIF", 640, 480, 256, 5000);
  gif("GIFS/CUT.GIF", 640, 480, 256, 5000);
  std::string cut = scratch.read("GIFS/CUT.GIF");
  cut.back() = '\x07';  // image data where the trailer should be
  scratch.write("GIFS/CUT.GIF", cut);
  gif("GIFS/HEADER.GIF", 800, 600, 16, 13);  // nothing after its header
  scratch.write("GIFS/TEXT.GIF", "text");
  std::vector<std::string> cut_short;
  state.scanned_file = [&](const ScannedFile& file) {
    if (file.cut_short) cut_short.emplace_back(file.name);
    EXPECT_EQ(file.kind == ScannedFile::Kind::damaged, file.name != "WHOLE.GIF") << file.name;
  };
  scan_gif_directory(state, "GIFS");
  EXPECT_EQ(names(), (std::vector<std::string>{"WHOLE   "}));
  EXPECT_EQ(scratch.read("PIXTAL.$$4"), "CUT      GIF\r\nHEADER   GIF\r\nTEXT     GIF\r\n");
  EXPECT_EQ(state.bad_count, 3);
  EXPECT_EQ(cut_short, (std::vector<std::string>{"CUT.GIF", "HEADER.GIF"}));
  EXPECT_TRUE(state.any_valid);
}

TEST_F(DirectoryScanTest, NothingLoadableLeavesAnyValidAsItWas) {
  gif("GIFS/SMALL.GIF", 640, 480, 256, 511);
  scratch.write("GIFS/TEXT.GIF", "text");
  for (bool before : {false, true}) {
    state.any_valid = before;
    state.scanned_folders.clear();  // each scan as in a run of its own
    scan_gif_directory(state, "GIFS");
    EXPECT_EQ(state.any_valid, before);
  }
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(state.bad_count, 2);
  EXPECT_EQ(scratch.read("PIXTAL.$$4"), "TEXT     GIF\r\nTEXT     GIF\r\n");
}

TEST_F(DirectoryScanTest, EveryValueIsWholeWhereverTheColumnsMove) {
  // A height of four digits moves the later columns one place, a width of five digits and a
  // height of five move them further: every value is still read whole.
  struct Case {
    int width, height, colours;
    std::size_t size;
    Expected record;
  } cases[] = {
      {640, 480, 256, 123456, {"P", "123456", "1990/05/26", "640", "480", "256"}},
      {1280, 1024, 256, 12345678, {"P", "12345678", "1990/05/26", "1280", "1024", "256"}},
      {12345, 1234, 256, 123456, {"P", "123456", "1990/05/26", "12345", "1234", "256"}},
      {10000, 4, 4, 600, {"P", "600", "1990/05/26", "10000", "4", "4"}},
      {65535, 65535, 256, 600, {"P", "600", "1990/05/26", "65535", "65535", "256"}},
      {640, 480, 16, 123456789, {"P", "123456789", "1990/05/26", "640", "480", "16"}},
      {65535, 65535, 256, 123456789, {"P", "123456789", "1990/05/26", "65535", "65535", "256"}},
      {2, 2, 2, 999, {"P", "999", "1990/05/26", "2", "2", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    gif("GIFS/P.GIF", c.width, c.height, c.colours, c.size);
    state.scanned_folders.clear();  // each scan as in a run of its own
    scan_gif_directory(state, "GIFS");
    std::vector<PictureRecord> all = records();
    ASSERT_FALSE(all.empty());
    expect_record(all.back(), c.record);
  }
}

TEST_F(DirectoryScanTest, DatesBecomeYearMonthDay) {
  gif("GIFS/A.GIF", 640, 480, 256, 1000, 2005, 12, 31);
  gif("GIFS/B.GIF", 640, 480, 256, 1000, 1999, 1, 2);
  scan_gif_directory(state, "GIFS");
  std::vector<PictureRecord> all = records();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].filedate, "2005/12/31");
  EXPECT_EQ(all[1].filedate, "1999/01/02");
}

// A folder in which pixlst finds nothing is empty only when it is there to be read: one that
// does not exist, or a file in its place, is missing, and the run remembers it.
TEST_F(DirectoryScanTest, EmptyAndMissingFoldersAreTold) {
  scratch.make_dir("EMPTY");
  scratch.make_dir("emptier");
  scratch.make_dir("ONLY TEXT");
  scratch.write("ONLY TEXT/README.TXT", "no pictures here");
  scratch.write("AFILE", "a file, not a folder");
  const std::pair<std::string, std::string> cases[] = {
      {"MISSING", "Missing!"},      {"EMPTY", "No GIFs!"},      {"ONLY TEXT", "No GIFs!"},
      {"AFILE", "Missing!"},        {"AFILE\\SUB", "Missing!"}, {"C:\\PICS", "Missing!"},
      {"  EMPTIER\\ ", "No GIFs!"},
  };
  std::vector<std::string> missing;
  for (const auto& [entry, status] : cases) {
    SCOPED_TRACE(entry);
    console.clear_screen();
    scan_gif_directory(state, entry);
    EXPECT_EQ(console.screen().row_text(2),
              at_status("Analyzing GIF directory " + entry + ": ", "DONE"));
    EXPECT_EQ(console.screen().row_text(3), at_status("     Adding files to database:", status));
    EXPECT_EQ(console.screen().cursor_row(), 4);
    if (status == "Missing!") missing.push_back(entry);
  }
  EXPECT_EQ(state.missing_folders, missing);
  EXPECT_FALSE(state.any_valid);
  EXPECT_TRUE(records().empty());
}

// The host's file system, but the folders named CLOSED cannot be opened, those named UNLISTED
// cannot be listed and those named SHUT cannot be examined through (following links), with the
// given cause: what a folder without rights
// (or a failing disk) gives. pixlst runs as a program of its own and finds them empty.
class ClosedFolders : public dos::RealFileSystem {
 public:
  explicit ClosedFolders(int error) : error_(error) { old_ = dos::use_file_system(this); }
  ~ClosedFolders() override { dos::use_file_system(old_); }

  int open_folder(const dos::HostPath& path) override {
    if (path.final_part() == "CLOSED") {
      errno = error_;
      return -1;
    }
    int folder = RealFileSystem::open_folder(path);
    if (path.final_part() == "UNLISTED") unlisted_ = folder;
    return folder;
  }
  bool close(int file) override {
    if (file == unlisted_) unlisted_ = -1;
    return RealFileSystem::close(file);
  }
  bool read_folder(int folder, const dos::FolderVisitor& visit) override {
    if (folder != unlisted_ || folder < 0) return RealFileSystem::read_folder(folder, visit);
    errno = error_;
    return false;
  }
  bool status(const dos::HostPath& path, bool follow_links, dos::FileStatus& st) override {
    // Name resolution looks at the name itself; only a look through it fails.
    if (path.final_part() != "SHUT" || !follow_links)
      return RealFileSystem::status(path, follow_links, st);
    errno = error_;
    return false;
  }

 private:
  int error_;
  int unlisted_ = -1;
  dos::FileSystem* old_ = nullptr;
};

TEST_F(DirectoryScanTest, FolderThatCannotBeReadHasNoAccess) {
  scratch.make_dir("CLOSED");
  scratch.make_dir("SHUT");
  scratch.make_dir("UNLISTED");
  ClosedFolders closed(EACCES);
  for (const char* entry : {"CLOSED", "SHUT", "UNLISTED"}) {
    SCOPED_TRACE(entry);
    console.clear_screen();
    scan_gif_directory(state, entry);
    EXPECT_EQ(console.screen().row_text(3),
              at_status("     Adding files to database:", "No access!"));
  }
  EXPECT_EQ(state.missing_folders, (std::vector<std::string>{"CLOSED", "SHUT", "UNLISTED"}));
}

// Any other failure to look at the folder is a fault that names it and the cause.
TEST_F(DirectoryScanTest, FolderThatCannotBeLookedAtIsAFault) {
  scratch.make_dir("CLOSED");
  scratch.make_dir("SHUT");
  scratch.make_dir("UNLISTED");
  ClosedFolders failing(EIO);
  const std::pair<const char*, std::string> cases[] = {
      {"CLOSED", "cannot open picture folder CLOSED: "},
      {"SHUT", "cannot examine picture folder SHUT: "},
      {"UNLISTED", "cannot read picture folder UNLISTED: "},
  };
  for (const auto& [entry, message] : cases) {
    try {
      scan_gif_directory(state, entry);
      ADD_FAILURE() << "no fault for " << entry;
    } catch (const Fault& f) {
      EXPECT_EQ(std::string(f.what()), message + std::strerror(EIO));
    }
  }
  EXPECT_TRUE(state.missing_folders.empty());
}

// A folder whose name holds ERROR is scanned like any other: only the lister's own error line,
// which begins with ERROR, means that nothing matched.
TEST_F(DirectoryScanTest, AFolderNamedErrorsIsScanned) {
  gif("ERRORS/PIC.GIF", 640, 480, 256, 1000);
  scan_gif_directory(state, "ERRORS");
  EXPECT_TRUE(state.any_valid);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].filename, "PIC     ");
  EXPECT_EQ(console.screen().row_text(3), at_status("     Adding files to database:", "DONE"));
}

TEST_F(DirectoryScanTest, RecordsOfAllDirectoriesAccumulate) {
  gif("ONE/PIC.GIF", 640, 480, 256, 1000);
  gif("ONE/ZED.GIF", 640, 480, 256, 1000);
  gif("TWO/PIC.GIF", 320, 200, 16, 2000);
  scan_gif_directory(state, "ONE");
  scan_gif_directory(state, "TWO");
  std::vector<PictureRecord> all = records();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].filename, "PIC     ");
  EXPECT_EQ(all[1].filename, "ZED     ");
  expect_record(all[2], {"PIC     ", "    2000", "1990/05/26", " 320", " 200", "  16"});
}

// A record the table cannot store stops the run under its own folder's line, before its DONE and
// before anything of the folder goes to PIXTAL.BAD.
TEST_F(DirectoryScanTest, ARecordTheTableCannotStoreStopsTheRunUnderItsFolder) {
  gif("ONE/PIC.GIF", 640, 480, 256, 1000);
  gif("TWO/ZED.GIF", 640, 480, 256, 1000);
  scratch.write("TWO/X.GIF", "not a picture\r\n");
  scan_gif_directory(state, "ONE");
  state.table.close();  // the write lock is free again
  testing_support::StoreWriteLock lock(scratch.at("PIXTAL.$$2"));
  ASSERT_TRUE(lock.held());
  console.clear_screen();
  try {
    scan_gif_directory(state, "TWO");
    ADD_FAILURE() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(std::string(f.what()), "cannot write PIXTAL.$$2: database is locked");
  }
  EXPECT_EQ(console.screen().row_text(2), "Analyzing GIF directory TWO:");
  EXPECT_EQ(console.screen().row_text(3), "");
  EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
}

// A folder that resolves to one already scanned, in any spelling, is scanned once: its pictures
// are no duplicates of themselves. The screen keeps its two lines, the status says why.
TEST_F(DirectoryScanTest, FolderListedTwiceIsScannedOnce) {
  namespace fs = std::filesystem;
  gif("gifs/c64/PIC.GIF", 640, 480, 256, 1000);
  gif("gifs/c64/ZED.GIF", 320, 200, 16, 1000);
  gif("gifs/amiga/PIC.GIF", 320, 200, 16, 2000);
  fs::create_directory_symlink("gifs/c64", scratch.at("LINKED"));
  const std::pair<std::string, std::string> entries[] = {
      {"GIFS\\C64", "DONE"},           {"GIFS/C64/", "Repeated!"},
      {"GIFS\\C64", "Repeated!"},      {"GIFS\\AMIGA", "DONE"},
      {" GIFS\\.\\C64 ", "Repeated!"}, {"GIFS\\AMIGA\\..\\C64", "Repeated!"},
      {"LINKED", "Repeated!"},         {scratch.at("gifs/c64"), "Repeated!"},
  };
  for (const auto& [entry, status] : entries) {
    SCOPED_TRACE(entry);
    console.clear_screen();
    scan_gif_directory(state, entry);
    EXPECT_EQ(console.screen().row_text(2),
              at_status("Analyzing GIF directory " + entry + ": ", "DONE"));
    EXPECT_EQ(console.screen().row_text(3), at_status("     Adding files to database:", status));
    EXPECT_EQ(console.screen().cursor_row(), 4);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"PIC     ", "ZED     ", "PIC     "}));
  EXPECT_TRUE(state.missing_folders.empty());
}

TEST_F(DirectoryScanTest, EntryBlanksAreShownButNotPassedOn) {
  gif("GIFS/PIC.GIF", 640, 480, 256, 1000);
  scan_gif_directory(state, "   GIFS  ");
  EXPECT_EQ(names(), (std::vector<std::string>{"PIC     "}));
  EXPECT_EQ(console.screen().row_text(2), at_status("Analyzing GIF directory    GIFS  : ", "DONE"));
}

TEST_F(DirectoryScanTest, HostFolderWithABlankAndLowerCase) {
  // The configuration upper-cases the entry; the host folder and file keep their own spelling.
  gif("My Pics/sunset.gif", 1024, 768, 256, 4000);
  scan_gif_directory(state, "MY PICS");
  std::vector<PictureRecord> all = records();
  ASSERT_EQ(all.size(), 1u);
  expect_record(all[0], {"SUNSET  ", "    4000", "1990/05/26", "1024", " 768", " 256"});
}

TEST_F(DirectoryScanTest, AbsoluteHostFolder) {
  gif("deep/er/PIC.GIF", 640, 480, 256, 1000);
  scan_gif_directory(state, scratch.at("deep/er"));
  EXPECT_EQ(names(), (std::vector<std::string>{"PIC     "}));
}

TEST_F(DirectoryScanTest, LongEntryMovesTheStatusToTheNextLine) {
  std::string entry = "GIFS" + std::string(50, '/');
  gif("GIFS/PIC.GIF", 640, 480, 256, 1000);
  scan_gif_directory(state, entry);
  EXPECT_EQ(names(), (std::vector<std::string>{"PIC     "}));
  EXPECT_EQ(console.screen().row_text(2), "Analyzing GIF directory " + entry + ":");
  EXPECT_EQ(console.screen().row_text(3), std::string(69, ' ') + "DONE");
}

TEST_F(DirectoryScanTest, BadListNamesAndAppends) {
  scratch.write("PIXTAL.$$4", "OLD      GIF\r\n");
  scratch.write("GIFS/ABCDEFGH.GIF", "not a picture");
  scratch.write("GIFS/B.GIF", "");
  scratch.write("GIFS/LOWER.GIF", "gif89a in lower case");
  scan_gif_directory(state, "GIFS");
  EXPECT_EQ(scratch.read("PIXTAL.$$4"),
            "OLD      GIF\r\nABCDEFGH GIF\r\nB        GIF\r\nLOWER    GIF\r\n");
  EXPECT_EQ(state.bad_count, 3);
  EXPECT_FALSE(state.any_valid);
}

TEST_F(DirectoryScanTest, UnopenableFileIsSkippedSilently) {
  namespace fs = std::filesystem;
  gif("GIFS/LOCKED.GIF", 640, 480, 256, 1000);
  gif("GIFS/OPEN.GIF", 640, 480, 256, 1000);
  fs::permissions(scratch.at("GIFS/LOCKED.GIF"), fs::perms::none);
  if (std::ifstream(scratch.at("GIFS/LOCKED.GIF"))) {
    // With root rights every file opens: pixlst then runs as nobody, who may read the rest.
    const char* setpriv = "/usr/bin/setpriv";
    if (!fs::exists(setpriv)) GTEST_SKIP() << "a file without rights opens, and no setpriv";
    for (const char* folder : {"", "/GIFS"})
      fs::permissions(scratch.path() + folder,
                      fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(scratch.at("GIFS/OPEN.GIF"), fs::perms::others_read, fs::perm_options::add);
    scratch.write("as-nobody", std::string("#!/bin/sh\nexec ") + setpriv +
                                   " --reuid=65534 --regid=65534 --clear-groups " +
                                   state.lister_program + " \"$@\"\n");
    fs::permissions(scratch.at("as-nobody"), fs::perms::owner_all);
    state.lister_program = scratch.at("as-nobody");
    if (testing_support::run(state.lister_program, {}, scratch.path()).status != 1)
      GTEST_SKIP() << "pixlst cannot run as nobody";
  }
  // The lister does report the file it could not open.
  const std::string listed =
      testing_support::run(state.lister_program, {"GIFS\\*.gif"}, scratch.path()).output;
  EXPECT_NE(listed.find("Couldn't open 'GIFS\\LOCKED.GIF'"), std::string::npos) << listed;
  scan_gif_directory(state, "GIFS");
  EXPECT_EQ(names(), (std::vector<std::string>{"OPEN    "}));
  EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
  EXPECT_EQ(state.bad_count, 0);
}

// A stand-in lister: cat prints the file named by its one argument ("LIST\*.gif" for the entry
// LIST), so a test can hand the scan any listing.
class ListingTest : public DirectoryScanTest {
 protected:
  void listing(const std::string& text) {
    scratch.write("LIST\\*.gif", text);
    state.lister_program = "/bin/cat";
  }
};

const std::string kTemplateLine = "  File Template: LIST\\*.gif";
const std::string kHeading =
    "  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time";
const std::string kPicLine =
    "PIC.GIF       89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36";
const std::string kBadLine = "TEXT.GIF      -not a gif file";

TEST_F(ListingTest, LinesThatCouldNotBeOpenedAreIgnored) {
  listing(testing_support::crlf_lines({
      kTemplateLine,
      kHeading,
      "Couldn't open 'LIST\\GONE.GIF'",
      kPicLine,
      "",
      "1 files listed.",
  }));
  scan_gif_directory(state, "LIST");
  std::vector<PictureRecord> all = records();
  ASSERT_EQ(all.size(), 1u);
  expect_record(all[0], {"PIC     ", "  123456", "1990/05/26", " 640", " 480", " 256"});
  EXPECT_EQ(state.bad_count, 0);
}

// A listing counts only when it is whole: a lister killed or failed part way gives a fault that
// names the folder, and nothing of the listing is used (no record, no PIXTAL.BAD line).
TEST_F(ListingTest, ListingThatIsNotWholeIsAFaultNamingTheFolder) {
  using testing_support::crlf_lines;
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
  } const cases[] = {
      {"empty", "", "pixlst's listing of picture folder LIST is empty"},
      {"only the template line", crlf_lines({kTemplateLine}),
       "pixlst's listing of picture folder LIST ends after its first line"},
      {"cut inside the file lines", crlf_lines({kTemplateLine, kHeading, kBadLine}) + "PIC.GIF  ",
       "pixlst's listing of picture folder LIST has no closing count line"},
      {"without its end lines", crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine}),
       "pixlst's listing of picture folder LIST has no closing count line"},
      {"cut after the empty line", crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine, ""}),
       "pixlst's listing of picture folder LIST has no closing count line"},
      {"cut inside the count line",
       crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine, ""}) + "2 files li",
       "pixlst's listing of picture folder LIST has no closing count line"},
      {"a count of more lines than it holds",
       crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine, "", "3 files listed."}),
       "pixlst's listing of picture folder LIST says 3 files listed but holds 2"},
      {"a count of fewer lines than it holds",
       crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine, "", "1 files listed."}),
       "pixlst's listing of picture folder LIST says 1 files listed but holds 2"},
      {"an empty line inside the file lines",
       crlf_lines({kTemplateLine, kHeading, kBadLine, "", kPicLine, "", "2 files listed."}),
       "pixlst's listing of picture folder LIST has no closing count line"},
      {"lines after the count line",
       crlf_lines({kTemplateLine, kHeading, kPicLine, "", "1 files listed.", kPicLine}),
       "pixlst's listing of picture folder LIST goes on after its count line"},
      {"no match without its count line", crlf_lines({"Error - no files match: LIST\\*.gif"}),
       "pixlst's listing of picture folder LIST has no closing count line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    listing(c.text);
    try {
      scan_gif_directory(state, "LIST");
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(std::string(f.what()), c.fault);
    }
    EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
    EXPECT_FALSE(state.any_valid);
  }
}

TEST_F(ListingTest, WholeListingsAreUsed) {
  using testing_support::crlf_lines;
  listing(crlf_lines({"Error - no files match: LIST\\*.gif", "", "0 files listed."}));
  scan_gif_directory(state, "LIST");
  EXPECT_FALSE(state.any_valid);
  listing(crlf_lines({kTemplateLine, kHeading, kBadLine, kPicLine, "", "2 files listed."}));
  scan_gif_directory(state, "LIST");
  EXPECT_EQ(names(), (std::vector<std::string>{"PIC     "}));
  EXPECT_EQ(state.bad_count, 1);
}

// A lister that ends other than normally fails the folder, whatever its listing holds.
TEST_F(ListingTest, ListerThatFailsIsAFaultNamingTheFolder) {
  namespace fs = std::filesystem;
  const std::string whole = testing_support::crlf_lines(
      {kTemplateLine, kHeading, kBadLine, kPicLine, "", "2 files listed."});
  struct Case {
    const char* what;
    std::string script;
    std::string fault;
  } const cases[] = {
      {"an exit status", "cat \"$1\"\nexit 3\n",
       "pixlst failed on picture folder LIST (exit status 3)"},
      {"killed after three lines", "head -n 3 \"$1\"\nkill -KILL $$\n",
       "pixlst failed on picture folder LIST (exit status 137)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    listing(whole);
    scratch.write("failing-pixlst", "#!/bin/sh\n" + c.script);
    fs::permissions(scratch.at("failing-pixlst"), fs::perms::owner_all);
    state.lister_program = scratch.at("failing-pixlst");
    try {
      scan_gif_directory(state, "LIST");
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(std::string(f.what()), c.fault);
    }
    EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
    EXPECT_FALSE(state.any_valid);
  }
}

TEST_F(ListingTest, ALineThatNamesItsFileButCannotBeReadIsADamagedFile) {
  listing(testing_support::crlf_lines({
      "  File Template: LIST\\*.gif",
      "  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time",
      "A.GIF         89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36",
      "CUT.GIF       89a   640 x 480 x",
      "Z.GIF         89a   320 x 200 x 16       4096      1000   05/26/90  14:02:36",
      "",
      "3 files listed.",
  }));
  scan_gif_directory(state, "LIST");
  EXPECT_EQ(names(), (std::vector<std::string>{"A       ", "Z       "}));
  EXPECT_EQ(scratch.read("PIXTAL.$$4"), "CUT      GIF\r\n");
  EXPECT_EQ(state.bad_count, 1);
}

// What a lister that writes a GIF's version bytes raw gives for "GIF\n\r\n": the line breaks in
// two around an empty line. The reading does not end there in silence.
TEST_F(ListingTest, AnEmptyLineInsideTheFileLinesIsAFault) {
  struct Case {
    std::vector<std::string> lines;
    std::string fault;  // a part of the fault's message
  } const cases[] = {
      // The count line no longer follows the empty line: the listing is not whole.
      {{"A.GIF         ", "", "  640 x 480 x 256  16777216    123456   05/26/90  14:02:36",
        "B.GIF         89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36", "",
        "2 files listed."},
       "picture folder LIST has no closing count line"},
      {{"A.GIF         89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36", "",
        "B.GIF         89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36"},
       "picture folder LIST has no closing count line"},
      // A whole listing with a line that names no file.
      {{"  640 x 480 x 256  16777216    123456   05/26/90  14:02:36", "", "1 files listed."},
       "line 3 of pixlst's listing of picture folder LIST cannot be read (the listing is "
       "damaged)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all = {
        "  File Template: LIST\\*.gif",
        "  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time"};
    all.insert(all.end(), c.lines.begin(), c.lines.end());
    listing(testing_support::crlf_lines(all));
    try {
      scan_gif_directory(state, "LIST");
      ADD_FAILURE() << "no fault for " << c.lines.front();
    } catch (const Fault& f) {
      EXPECT_NE(std::string(f.what()).find(c.fault), std::string::npos) << f.what();
    }
    state.table.close();
  }
}

// A stand-in lister for the folders ONE to FIVE: it notes each start in STARTS and prints
// the folder's listing (a file named like the template). ONE's lister waits for TWO's to have
// started and fails without it, so a scan of ONE can only pass when TWO's lister runs meanwhile.
class ListerAheadTest : public ListingTest {
 protected:
  ListerAheadTest() {
    namespace fs = std::filesystem;
    for (const char* folder : {"ONE", "TWO", "THREE", "FOUR", "FIVE"}) {
      const std::string name = std::string(folder) + ".GIF";
      scratch.write(std::string(folder) + "\\*.gif",
                    testing_support::crlf_lines(
                        {"  File Template: " + std::string(folder) + "\\*.gif", kHeading,
                         name + std::string(14 - name.size(), ' ') +
                             "89a   640 x 480 x 256  16777216    123456   05/26/90  14:02:36",
                         "", "1 files listed."}));
    }
    scratch.write(
        "ahead-pixlst",
        "#!/bin/sh\n"
        "echo \"$1\" >>STARTS\n"
        "if [ \"$1\" = 'ONE\\*.gif' ]; then\n"
        "  i=0\n"
        "  while ! grep -q TWO STARTS && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
        "  grep -q TWO STARTS || exit 1\n"
        "fi\n"
        "exec cat \"$1\"\n");
    fs::permissions(scratch.at("ahead-pixlst"), fs::perms::owner_all);
    state.lister_program = scratch.at("ahead-pixlst");
  }
  // The templates the lister was started on, sorted: two listers start at once, so their notes
  // may come in either order. A lister started ahead notes its start when it gets to run: up to
  // ten seconds are given for `at_least` notes.
  std::vector<std::string> starts(std::size_t at_least = 0) {
    std::vector<std::string> lines;
    for (int tries = 0; tries < 200; ++tries) {
      lines.clear();
      std::istringstream in(scratch.read("STARTS"));
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= at_least) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(ListerAheadTest, TheNextFoldersListerListsWhileThisListingIsRead) {
  const std::string two = "TWO";
  scan_gif_directory(state, "ONE", {&two, 1});
  scan_gif_directory(state, "TWO");
  // Each folder listed once, the second ahead of its turn; the screen lines in the folders' order.
  EXPECT_EQ(starts(), (std::vector<std::string>{"ONE\\*.gif", "TWO\\*.gif"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE     ", "TWO     "}));
  EXPECT_EQ(console.screen().row_text(2), at_status("Analyzing GIF directory ONE: ", "DONE"));
  EXPECT_EQ(console.screen().row_text(3), at_status("     Adding files to database:", "DONE"));
  EXPECT_EQ(console.screen().row_text(5), at_status("Analyzing GIF directory TWO: ", "DONE"));
  EXPECT_EQ(console.screen().row_text(6), at_status("     Adding files to database:", "DONE"));
  // The listing went through a pipe: no work file for it.
  EXPECT_FALSE(scratch.exists("PIXTAL.$$1"));
}

TEST_F(ListerAheadTest, TheNextFoldersListersStartAheadUpToTheLimitEachOnce) {
  const std::vector<std::string> entries = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
  const std::span<const std::string> all(entries);
  scan_gif_directory(state, entries[0], all.subspan(1));
  static_assert(FolderListers::kAhead == 3);
  EXPECT_EQ(starts(4),
            (std::vector<std::string>{"FOUR\\*.gif", "ONE\\*.gif", "THREE\\*.gif", "TWO\\*.gif"}));
  for (std::size_t k = 1; k < entries.size(); ++k)
    scan_gif_directory(state, entries[k], all.subspan(k + 1));
  EXPECT_EQ(starts(5), (std::vector<std::string>{"FIVE\\*.gif", "FOUR\\*.gif", "ONE\\*.gif",
                                                 "THREE\\*.gif", "TWO\\*.gif"}));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"ONE     ", "TWO     ", "THREE   ", "FOUR    ", "FIVE    "}));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(console.screen().row_text(2 + 3 * static_cast<int>(k)),
              at_status("Analyzing GIF directory " + entries[k] + ": ", "DONE"));
  }
}

TEST_F(ListerAheadTest, AListerStartedAheadForAnotherFolderIsLetGo) {
  const std::string two = "TWO";
  scan_gif_directory(state, "ONE", {&two, 1});
  scan_gif_directory(state, "THREE");
  EXPECT_EQ(starts(), (std::vector<std::string>{"ONE\\*.gif", "THREE\\*.gif", "TWO\\*.gif"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE     ", "THREE   "}));
}

// A lister that cannot be started ahead gives no fault then, but in its own folder's turn, below
// that folder's line.
TEST_F(ListerAheadTest, ANextListerThatCannotStartIsAFaultInItsOwnTurn) {
  const std::string missing = scratch.at("no-such-pixlst");
  state.lister_program = missing;
  const std::string two = "TWO\\*.gif";
  EXPECT_NO_THROW(state.listers.start_ahead(missing, {&two, 1}));
  EXPECT_EQ(console.screen().row_text(2), "");
  try {
    scan_gif_directory(state, "TWO");
    ADD_FAILURE() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(std::string(f.what()), "cannot start " + missing + ": No such file or directory");
  }
  EXPECT_EQ(trim(console.screen().row_text(2)), "Analyzing GIF directory TWO:");
}

TEST_F(DirectoryScanTest, HostileVersionBytesHideNoPicture) {
  gif("GIFS/A.GIF", 640, 480, 256, 1000);
  std::string hostile = gif_bytes(320, 200, packed_for_colours(16), 1000);
  hostile.replace(3, 3, "\n\r\n");
  scratch.write("GIFS/B.GIF", hostile);
  hostile.replace(3, 3, "\x1b]0");
  scratch.write("GIFS/C.GIF", hostile);
  gif("GIFS/D.GIF", 800, 600, 256, 1000);
  scan_gif_directory(state, "GIFS");
  EXPECT_EQ(names(), (std::vector<std::string>{"A       ", "B       ", "C       ", "D       "}));
  EXPECT_EQ(blanks_removed(records()[1].horizontal), "320");
  EXPECT_FALSE(scratch.exists("PIXTAL.$$4"));
}

TEST_F(DirectoryScanTest, ListerThatCannotBeStartedIsAFault) {
  state.lister_program = scratch.at("no-such-pixlst");
  try {
    scan_gif_directory(state, "GIFS");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    std::string message = f.what();
    EXPECT_NE(message.find("cannot start"), std::string::npos) << message;
    EXPECT_NE(message.find("no-such-pixlst"), std::string::npos) << message;
  }
}

TEST(ListingLine, RecordOfWholeValues) {
  struct Case {
    std::string line;
    Expected record;
  } cases[] = {
      {"PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/90  14:02:36",
       {"PIC", "123456", "1990/05/26", "640", "480", "256"}},
      {"ABCDEFGH.GIF  87A  1280 X 1024 X 16     262144  12345678   12/31/99  00:00:00",
       {"ABCDEFGH", "12345678", "1999/12/31", "1280", "1024", "16"}},
      {"W.GIF         89A  12345 X 1234 X 256  16777216    123456   05/26/90  14:02:36",
       {"W", "123456", "1990/05/26", "12345", "1234", "256"}},
      {"S.GIF         89A     2 X   2 X 2           8       600   01/01/80  00:00:00",
       {"S", "600", "1980/01/01", "2", "2", "2"}},
      {"B.GIF         89A  65535 X 65535 X 256  16777216  123456789   06/01/24  00:00:00",
       {"B", "123456789", "2024/06/01", "65535", "65535", "256"}},
      // The version's bytes are its own: blanks and question marks there move nothing.
      {"V.GIF          ?   640 X 480 X 16       4096        20   01/15/00  03:04:06",
       {"V", "20", "2000/01/15", "640", "480", "16"}},
      {"V.GIF         8 A   640 X 480 X 16       4096        20   01/15/00  03:04:06",
       {"V", "20", "2000/01/15", "640", "480", "16"}},
      // Numbers are read as written: leading zeros and the widest size stay whole.
      {"Z.GIF         89A  00640 X 00480 X 00016 0 00000000000000000512   01/15/79  03:04:06",
       {"Z", "00000000000000000512", "2079/01/15", "00640", "00480", "00016"}},
      {"LONGNAME.GIF  89A  1 X 1 X 2 8 18446744073709551616   01/15/79  03:04:06",
       {"LONGNAME", "18446744073709551616", "2079/01/15", "1", "1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<PictureRecord> record = record_from_listing_line(c.line);
    ASSERT_TRUE(record);
    expect_record(*record, c.record);
  }
}

TEST(ListingLine, LinesThatAreNoWholeGifLine) {
  const char* lines[] = {
      "PIC.GIF       ",
      "PIC.GIF       89A",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/90",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/9   14:02:36",
      "PIC.GIF       89A   640   480 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF       89A   640 X 4B0 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF       89A  65536 X 480 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/90  14:02:36  X",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/90  14:02:36X",
      "PIC.GIF       89A   640 XX 480 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF       89A   640X 480 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05/26/901 14:02:36",
      "PIC.GIF       89A   640 X 480 X 256  16777216 123456789012345678901 05/26/90  14:02:36",
      "PIC.GIF       89A   640 X 480 X 256  16777216    123456   05:26:90  14/02/36",
      "PIC GIF       89A   640 X 480 X 256  16777216    123456   05/26/90  14:02:36",
      "PIC.GIF     X 89A   640 X 480 X 256  16777216    123456   05/26/90  14:02:36",
      "  640 X 480 X 256  16777216    123456   05/26/90  14:02:36",
      "",
  };
  for (const char* line : lines) EXPECT_FALSE(record_from_listing_line(line)) << line;
}

}  // namespace
