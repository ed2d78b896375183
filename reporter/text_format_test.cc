// Numbers through the report templates, and the date conversions.
#include "reporter/text_format.h"

#include <gtest/gtest.h>

#include "reporter/colour_codes.h"
#include "reporter/report_styles.h"

namespace {

// The field is 11 characters wide. For -1234 the digits, one comma and the sign make 6, so 5
// blanks go before them, while 1234567891 needs 13 and outgrows the field. 2.5 and -2.5 pin halves
// going away from zero: rounding to even would give 2 and -2.
TEST(NumberFormat, CountFormatExamples) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {1234567, "  1,234,567"}, {0, "          0"},
      {999, "        999"},     {1000, "      1,000"},
      {-1234, "     -1,234"},   {2.5, "          3"},
      {-2.5, "         -3"},    {1234567891, "1,234,567,891"},  // too wide: takes the room
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_number(count_format, c.value), c.expected) << c.value;
}

TEST(NumberFormat, ListingAndSummaryTemplates) {
  std::string total = fill_template(listing_template, "TOTAL VALID GIF FILES", 12);
  // After 5 blanks the 21-character name is padded by 17 to fill its field of 38, then come the
  // template's own 17 blanks, and 13 blanks with two digits fill the number field of 15: 75 in
  // all.
  EXPECT_EQ(total,
            "     TOTAL VALID GIF FILES" + std::string(17 + 17, ' ') + std::string(13, ' ') + "12");
  EXPECT_EQ(total.size(), 75u);
  std::string bucket = fill_template(summary_template, " 256 Color GIFs:", 1000000);
  EXPECT_EQ(bucket.substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(bucket.substr(10, 38), " 256 Color GIFs:" + std::string(22, ' '));
  // Offset 60 is 10 + 38 + 12, where the number field starts.
  EXPECT_EQ(bucket.substr(60), "      1,000,000");
  EXPECT_EQ(bucket.size(), 75u);
}

TEST(NumberFormat, LongNamesAreCutTo38InBothTemplates) {
  std::string name(50, 'N');
  for (auto pattern : {listing_template, summary_template}) {
    std::string line = fill_template(pattern, name, 7);
    EXPECT_EQ(line.size(), 75u);
    EXPECT_EQ(line.substr(60), "              7");
    // A run of 38 but none of 39 means the name was cut exactly at its field's width, both
    // backslashes counted.
    EXPECT_EQ(line.find(std::string(39, 'N')), std::string::npos);
    EXPECT_NE(line.find(std::string(38, 'N')), std::string::npos);
  }
}

TEST(Dates, SortableAndDisplay) {
  // DOS dates run from 1980: 80 to 99 are the 1900s, 00 to 79 the 2000s.
  const struct {
    const char* shown;
    const char* sortable;
  } cases[] = {
      {"05/26/90", "1990/05/26"}, {"01/01/80", "1980/01/01"}, {"12/31/99", "1999/12/31"},
      {"01/01/00", "2000/01/01"}, {"01/15/00", "2000/01/15"}, {"06/01/24", "2024/06/01"},
      {"12/31/79", "2079/12/31"}, {"02/29/08", "2008/02/29"},
  };
  // The rows for 79 and 80 sit on either side of the century split: 12/31/79 becomes 2079,
  // 01/01/80 becomes 1980.
  for (const auto& c : cases) {
    EXPECT_EQ(to_sortable_date(c.shown), c.sortable) << c.shown;
    EXPECT_EQ(to_display_date(c.sortable), c.shown) << c.sortable;
  }
  EXPECT_EQ(to_sortable_date(" 12/31/99 "), "1999/12/31");
  // The slash is written whatever the input holds, so it is all that an empty date leaves.
  EXPECT_EQ(to_display_date(""), "/");
  // Text order is date order across 2000.
  EXPECT_LT(to_sortable_date("12/31/99"), to_sortable_date("01/01/00"));
  EXPECT_LT(to_sortable_date("05/01/93"), to_sortable_date("06/01/24"));
}

TEST(Padding, RightAlignedNeverCut) {
  EXPECT_EQ(pad_left("123456", 8), "  123456");
  EXPECT_EQ(pad_left("12345678", 8), "12345678");
  EXPECT_EQ(pad_left("123456789", 8), "123456789");
  EXPECT_EQ(pad_left("", 3), "   ");
}

TEST(ColourCodes, BothForms) {
  // The index is a PC colour number, whose red and blue bits stand the other way round in ANSI: 6
  // gives 33, and 11, which is 8 + 3, gives 36 with the bold 1 before it.
  EXPECT_EQ(ColourCodes::ansi()[10], "\x1b[0;1;32m");
  EXPECT_EQ(ColourCodes::ansi()[11], "\x1b[0;1;36m");
  EXPECT_EQ(ColourCodes::ansi()[0], "\x1b[0;30m");
  EXPECT_EQ(ColourCodes::ansi()[6], "\x1b[0;33m");
  EXPECT_EQ(ColourCodes::pcb()[0], "@X00");
  EXPECT_EQ(ColourCodes::pcb()[9], "@X09");
  EXPECT_EQ(ColourCodes::pcb()[10], "@X0A");
  EXPECT_EQ(ColourCodes::pcb()[15], "@X0F");
}

TEST(ReportStyles, NamesAndIndexesByNumber) {
  EXPECT_EQ(kReportStyles[0].name, "No Report Selected");
  EXPECT_EQ(kReportStyles[16].name, "Summary Only, No Files");
  EXPECT_EQ(kReportStyles[31].name, "No Summary + Horizontal/Vertical/Date/Size Sort");
  EXPECT_EQ(kReportStyles[1].index, TableIndex::name);
  EXPECT_EQ(kReportStyles[6].index, TableIndex::date_hor_ver_name);
  // Style 22 is 6 + 16 and shares the index of style 6; 0 and 16, which list no files, hold no
  // index.
  EXPECT_EQ(kReportStyles[22].index, TableIndex::date_hor_ver_name);
  EXPECT_EQ(kReportStyles[31].index, TableIndex::hor_ver_date_size);
  EXPECT_EQ(kReportStyles[0].index, std::nullopt);
  EXPECT_EQ(kReportStyles[16].index, std::nullopt);
}

}  // namespace
