// The report pair writers: the same text in both files, the colour code in front of coloured text
// in the colour file only, CR LF line ends and lines left open.
#include "reporter/report_pair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/fault.h"
#include "tests/support/current_folder.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

using testing_support::CurrentFolder;

// Drives both report files through the pair's writers in a folder of its own and compares them
// byte for byte. The writers take no path, so current_ must stand in scratch_'s folder before any
// test opens them. Members are built in this order and destroyed in reverse, so the writers go
// before the folder they write into.
class ReportPairTest : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  CurrentFolder current_{scratch_.path()};
  ReportPair reports_;
};

TEST_F(ReportPairTest, EachWriterPutsTheCodeOnlyWhereItColours) {
  reports_.open();
  reports_.current_colour = "<c>";
  reports_.report_line("a line");
  reports_.report_blank_line();
  reports_.report_coloured_text("NAME ");
  reports_.report_number(1234567);
  reports_.report_text(" and more");
  reports_.report_blank_line();
  reports_.current_colour = "<d>";
  reports_.report_listing_line("TOTAL VALID GIF BYTES:", 1000000);
  // The label is cut at 38 characters, so THIRTY-EIGHT ends at THIRT and the number keeps its
  // column.
  reports_.report_summary_line("A LABEL LONGER THAN THE FIELD OF THIRTY-EIGHT", 42);
  // A number fills 11 columns, so 0 comes after ten blanks; closing adds no line end to this open
  // line.
  reports_.report_number(0);
  reports_.close();

  const std::string listing =
      "     TOTAL VALID GIF BYTES:                                       1,000,000\r\n";
  const std::string summary =
      "          A LABEL LONGER THAN THE FIELD OF THIRT                         42\r\n";
  EXPECT_EQ(scratch_.read("PIXTAL"),
            "a line\r\n\r\nNAME   1,234,567 and more\r\n" + listing + summary + "          0");
  EXPECT_EQ(scratch_.read("PIXTALG"), "<c>a line\r\n\r\n<c>NAME   1,234,567 and more\r\n<d>" +
                                          listing + "<d>" + summary + "          0");
}

TEST_F(ReportPairTest, OpeningEmptiesFilesOfAnEarlierRun) {
  scratch_.write("PIXTAL", "an old report\r\n");
  scratch_.write("PIXTALG", "an old colour report\r\n");
  reports_.open();
  EXPECT_TRUE(reports_.is_open());
  reports_.close();
  EXPECT_FALSE(reports_.is_open());
  EXPECT_EQ(scratch_.read("PIXTAL"), "");
  EXPECT_EQ(scratch_.read("PIXTALG"), "");
}

TEST_F(ReportPairTest, ReportFileThatCannotBeCreatedIsAFault) {
  // A folder of that name cannot be opened for writing; PIXTAL is free, so the fault is the second
  // file's.
  scratch_.make_dir("PIXTALG");
  EXPECT_THROW(reports_.open(), Fault);
}

}  // namespace
