// Tests of the duplicate scan: pairs of one name listed in PIXTAL.DUP and deleted, the screen
// lines, and the table left open with "F" current.
#include "reporter/duplicate_scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "reporter/directory_scan.h"
#include "reporter/text_format.h"
#include "tests/support/current_folder.h"
#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"
#include "text/blanks.h"

namespace {

using testing_support::crlf_lines;
using testing_support::ScratchDir;

std::string at_status(std::string label, std::string status) {
  label.resize(69, ' ');
  return label + status;
}

// The reporter names its work files relative to the current folder: each test runs in its own.
class DuplicateScanTest : public ::testing::Test {
 protected:
  DuplicateScanTest() : state(console) {}

  // Records as the directory scan leaves them: inserted in this order, the table closed. The
  // size tells the records apart: 1001 for the first, 1002 for the second and so on.
  void load(const std::vector<std::string>& names) {
    int n = 1000;
    for (const auto& name : names)
      state.table.add({name, std::to_string(++n), "1990/05/26", "640", "480", "256"});
    state.table.close();
  }

  // Name and size of every record left, in name order.
  std::vector<std::string> left() {
    std::vector<std::string> all;
    state.table.walk(TableIndex::name, PictureTable::Direction::forward,
                     [&](const PictureRecord& r) {
                       all.push_back(r.filename.substr(0, r.filename.find(' ')) + " " +
                                     r.filesize.substr(r.filesize.find_first_not_of(' ')));
                     });
    return all;
  }

  // The PIXTAL.DUP line of a record that load() made.
  static std::string line(const std::string& name, int size) {
    std::string piece = name;
    piece.resize(9, ' ');
    return piece + "GIF       " + std::to_string(size) + "  05/26/90  [640x480x256]";
  }

  ScratchDir scratch;
  Console console;
  RunState state;
  testing_support::CurrentFolder in_scratch{scratch.path()};
};

TEST_F(DuplicateScanTest, EveryCopyOfANameIsListedAndDeleted) {
  struct Case {
    std::string what;
    std::vector<std::string> names;   // inserted in this order
    std::vector<std::string> left;    // name and size, in F order
    std::vector<std::string> listed;  // PIXTAL.DUP lines
  } cases[] = {
      {"two of one name", {"PIC", "PIC"}, {}, {line("PIC", 1001), line("PIC", 1002)}},
      {"three: the odd one paired with the first",
       {"PIC", "ZED", "PIC", "PIC"},
       {"ZED 1002"},
       {line("PIC", 1001), line("PIC", 1003), line("PIC", 1004), line("PIC", 1001)}},
      {"five of one name among others",
       {"AB", "PIC", "PIC", "PIC", "ZED", "PIC", "PIC"},
       {"AB 1001", "ZED 1005"},
       {line("PIC", 1002), line("PIC", 1003), line("PIC", 1004), line("PIC", 1006),
        line("PIC", 1007), line("PIC", 1002)}},
      {"three at the end of the F order and two at its start",
       {"ZED", "ABC", "ZED", "MID", "ABC", "ZED"},
       {"MID 1004"},
       {line("ABC", 1002), line("ABC", 1005), line("ZED", 1001), line("ZED", 1003),
        line("ZED", 1006), line("ZED", 1001)}},
      {"four: two pairs",
       {"PIC", "PIC", "PIC", "PIC"},
       {},
       {line("PIC", 1001), line("PIC", 1002), line("PIC", 1003), line("PIC", 1004)}},
      {"pair at the end of the F order",
       {"ZED", "ABC", "ZED", "PIC"},
       {"ABC 1002", "PIC 1004"},
       {line("ZED", 1001), line("ZED", 1003)}},
      {"pair in the middle",
       {"AAA", "PIC", "ZED", "PIC"},
       {"AAA 1001", "ZED 1003"},
       {line("PIC", 1002), line("PIC", 1004)}},
      {"two pairs inserted apart",
       {"PIC", "AB", "PIC", "AB", "ABC"},
       {"ABC 1005"},
       {line("AB", 1002), line("AB", 1004), line("PIC", 1001), line("PIC", 1003)}},
      {"all eight characters count",
       {"PIC", "PICT", "PICTURES", "PICTURE"},
       {"PIC 1001", "PICT 1002", "PICTURE 1004", "PICTURES 1003"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("PIXTAL.$$2");
    std::filesystem::remove("PIXTAL.$$5");
    state.duplicates_found = false;
    load(c.names);
    scan_duplicates(state);
    EXPECT_EQ(left(), c.left);
    EXPECT_EQ(state.table.count(), static_cast<std::int64_t>(c.left.size()));
    EXPECT_EQ(state.duplicates_found, !c.listed.empty());
    if (c.listed.empty())
      EXPECT_FALSE(scratch.exists("PIXTAL.$$5"));
    else
      EXPECT_EQ(scratch.read("PIXTAL.$$5"), crlf_lines(c.listed));
    state.table.close();
  }
}

TEST_F(DuplicateScanTest, OneOrNoRecordIsNotWalked) {
  for (std::vector<std::string> names : {std::vector<std::string>{}, {"PIC"}}) {
    std::filesystem::remove("PIXTAL.$$2");
    load(names);
    scan_duplicates(state);
    EXPECT_EQ(state.table.count(), static_cast<std::int64_t>(names.size()));
    EXPECT_FALSE(scratch.exists("PIXTAL.$$5"));
    EXPECT_FALSE(state.duplicates_found);
    state.table.close();
  }
}

TEST_F(DuplicateScanTest, ListLinesAndAppending) {
  scratch.write("PIXTAL.$$5", "EARLIER\r\n");
  state.table.add({"PIC", "123456", "1990/05/26", "640", "480", "256"});
  state.table.add({"ABCDEFGH", "12345678", "1999/12/31", "1280", "1024", "16"});
  state.table.add({"PIC", "600", "2005/01/02", "2", "2", "2"});
  state.table.add({"ABCDEFGH", "512", "1980/01/01", "12345", "1", "4"});
  state.table.add({"BIG", "123456789", "2024/06/01", "65535", "65535", "256"});
  state.table.add({"BIG", "4000000000", "2000/01/15", "10000", "4", "4"});
  state.table.close();
  scan_duplicates(state);
  // 48 characters for PIC: the date back as MM/DD/YY, the values whole and without their
  // blanks; a size of more than 8 digits widens its column.
  EXPECT_EQ(scratch.read("PIXTAL.$$5"),
            "EARLIER\r\n"
            "ABCDEFGH GIF   12345678  12/31/99  [1280x1024x16]\r\n"
            "ABCDEFGH GIF        512  01/01/80  [12345x1x4]\r\n"
            "BIG      GIF   123456789  06/01/24  [65535x65535x256]\r\n"
            "BIG      GIF   4000000000  01/15/00  [10000x4x4]\r\n"
            "PIC      GIF     123456  05/26/90  [640x480x256]\r\n"
            "PIC      GIF        600  01/02/05  [2x2x2]\r\n");
  EXPECT_EQ(state.table.count(), 0);
}

TEST_F(DuplicateScanTest, ScreenLinesEachEndedAndTheTableLeftForTheLookUps) {
  load({"ZED", "ABC", "PIC"});
  console.print_line("earlier");
  scan_duplicates(state);
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.row_text(1), "earlier");
  EXPECT_EQ(screen.row_text(2), "");
  EXPECT_EQ(screen.row_text(3), at_status("Indexing all GIF files:", "DONE"));
  EXPECT_EQ(screen.row_text(4), "");
  EXPECT_EQ(screen.row_text(5), at_status("Scanning for duplicates:", "DONE"));
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(left(), (std::vector<std::string>{"ABC 1002", "PIC 1003", "ZED 1001"}));
  ASSERT_TRUE(state.table.find("PIC"));
  EXPECT_EQ(trim(state.table.find("PIC")->filesize), "1003");
}

// A folder listed twice is scanned once, so its pictures are no duplicates of themselves.
TEST_F(DuplicateScanTest, FolderListedTwiceGivesNoDuplicates) {
  using namespace std::chrono;
  for (std::string name : {"GIFS/ONE.GIF", "GIFS/TWO.GIF"}) {
    scratch.write(name, testing_support::gif_bytes(640, 480, 0xF7, 1000));
    std::tm tm{};
    tm.tm_year = 90;
    tm.tm_mon = 4;
    tm.tm_mday = 26;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::filesystem::last_write_time(
        scratch.at(name), file_clock::from_sys(system_clock::from_time_t(std::mktime(&tm))));
  }
  state.lister_program = testing_support::executable("pixlst");
  scan_gif_directory(state, "GIFS");
  scan_gif_directory(state, "gifs/");
  scan_duplicates(state);
  EXPECT_FALSE(scratch.exists("PIXTAL.$$5"));
  EXPECT_EQ(state.table.count(), 2);
  EXPECT_FALSE(state.duplicates_found);
}

}  // namespace
