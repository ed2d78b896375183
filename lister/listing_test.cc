// The fixed-column pieces of the listing: the date and time column, the name column, the GIF
// columns and the path prefix of a template.
#include "lister/listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Compares the pieces of a listing line with exact text, blanks included, because the columns are
// a format that a reader depends on. The GIF columns are tested in three ways: rows with literal
// text, a sweep checked against `snprintf`, and one complete line cut up by column number.
// `info_of` fills the header facts directly, so no GIF bytes are decoded here. The date stamp,
// name column and path prefix have tables of their own.
GifHeaderInfo info_of(const char* version, unsigned width, unsigned height, int colors,
                      long palette) {
  GifHeaderInfo info;
  // Copies no terminator: the struct starts zeroed, so a version of up to three characters leaves
  // the fourth byte as the end. A longer one would overwrite it.
  std::memcpy(info.version, version, std::strlen(version));
  info.width = static_cast<std::uint16_t>(width);
  info.height = static_cast<std::uint16_t>(height);
  info.colors = static_cast<std::int16_t>(colors);
  info.palette = static_cast<std::int32_t>(palette);
  return info;
}

struct StampCase {
  std::uint16_t date, time;
  const char* text;
};

TEST(ListingTest, FileStampFromDosWords) {
  // A date word is (year - 1980) << 9 | month << 5 | day: 8, 5 and 17 give 4096 + 160 + 17 =
  // 0x10B1. Seconds are stored halved, so 36 is kept as 18.
  const StampCase cases[] = {
      {0x0000, 0x0000, "00/00/80  00:00:00"},
      // 1988-05-17 (year 8, month 5, day 17), 14:02:36 (14, 2, 18 two-second units)
      {0x10B1, 0x7052, "05/17/88  14:02:36"},
      // 2005-12-31 (25, 12, 31), 23:59:58 (23, 59, 29)
      {0x339F, 0xBF7D, "12/31/05  23:59:58"},
      // 2000-01-01 (20, 1, 1), 00:00:02 (0, 0, 1)
      {0x2821, 0x0001, "01/01/00  00:00:02"},
      // 2107-12-31 (127, 12, 31)
      {0xFF9F, 0x0000, "12/31/07  00:00:00"},
      // every field at its largest, shown without a range test
      {0xFFFF, 0xFFFF, "15/31/07  31:63:62"},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_file_stamp(c.date, c.time), c.text);
  }
}

// Blanks fill up to 14, and a name of 14 or more characters still gets one: the 22-character name
// here comes back as 23, which keeps it apart from the version.
TEST(ListingTest, NameColumnIsFourteenWideAndNeverCut) {
  EXPECT_EQ(name_column("A.GIF"), "A.GIF         ");
  EXPECT_EQ(name_column("ABCDEFGH.GIF"), "ABCDEFGH.GIF  ");
  EXPECT_EQ(name_column("a_much_longer_name.gif"), "a_much_longer_name.gif ");
  EXPECT_EQ(name_column("ABCDEFGHIJKLM"), "ABCDEFGHIJKLM ");
  EXPECT_EQ(name_column("ABCDEFGHIJKLMN"), "ABCDEFGHIJKLMN ");
  EXPECT_EQ(name_column(""), "              ");
}

struct ColumnsCase {
  const char* what;
  GifHeaderInfo info;
  std::uint64_t size;
  const char* text;
};

TEST(ListingTest, GifColumnsAfterTheName) {
  // Control bytes in a version come out as "?" one for one, so the width stays at three. Byte 0x80
  // is kept because the test for control bytes compares it unsigned, as 128; as a negative char it
  // would fall below 32.
  const ColumnsCase cases[] = {
      {"640 x 480 x 16", info_of("89a", 640, 480, 16, 4096), 20,
       "89a   640 x 480 x 16       4096        20   05/17/88  14:02:36\r\n"},
      {"1280 x 1024 moves the later columns", info_of("87a", 1280, 1024, 256, 16777216), 123456,
       "87a  1280 x 1024 x 256  16777216    123456   05/17/88  14:02:36\r\n"},
      {"unsigned 16-bit sizes", info_of("89a", 65535, 40000, 2, 8), 13,
       "89a  65535 x 40000 x 2           8        13   05/17/88  14:02:36\r\n"},
      {"one-character version, zero size", info_of("8", 0, 0, 4, 64), 0,
       "  8     0 x   0 x 4          64         0   05/17/88  14:02:36\r\n"},
      {"empty version", info_of("", 1, 1, 2, 8), 99999999,
       "        1 x   1 x 2           8  99999999   05/17/88  14:02:36\r\n"},
      {"line breaks in the version", info_of("\n\r\n", 640, 480, 16, 4096), 20,
       "???   640 x 480 x 16       4096        20   05/17/88  14:02:36\r\n"},
      {"escape, bell and delete", info_of("\x1b]\x07", 640, 480, 16, 4096), 20,
       "?]?   640 x 480 x 16       4096        20   05/17/88  14:02:36\r\n"},
      {"delete, unit separator, bytes above 127 kept", info_of("\x7f\x1f\x80", 1, 1, 2, 8), 20,
       "??\x80     1 x   1 x 2           8        20   05/17/88  14:02:36\r\n"},
      {"blank and tilde are text", info_of(" ~!", 1, 1, 2, 8), 20,
       " ~!     1 x   1 x 2           8        20   05/17/88  14:02:36\r\n"},
      {"a size beyond 32 bits in full", info_of("89a", 320, 200, 256, 262144), 5000000000ull,
       "89a   320 x 200 x 256    262144  5000000000   05/17/88  14:02:36\r\n"},
  };
  for (const ColumnsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The two fixed words are 05/17/88 and 14:02:36, the stamp at the end of every expected text.
    EXPECT_EQ(gif_columns(c.info, c.size, 0x10B1, 0x7052), c.text);
  }
}

// The C library's own formats are the definition of the columns.
TEST(ListingTest, GifColumnsAsTheCFormatsPrintThem) {
  // Values on both sides of each change in digit count: 999 and 1000 cross the height's field of
  // three, 9999 and 10000 the width's field of four.
  const unsigned sides[] = {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 65535};
  const int colors[] = {2, 16, 64, 256};
  const long palettes[] = {8, 4096, 262144, 16777216};
  // 99999999 just fills the eight columns, the next value overflows them, and the last is the
  // largest that 64 bits hold.
  const std::uint64_t sizes[] = {0, 13, 99999999, 100000000, 18446744073709551615ull};
  const std::uint16_t words[] = {0x0000, 0x0021, 0x10B1, 0x7052, 0xBF7D, 0xFFFF};
  int n = 0;
  for (unsigned width : sides)
    for (unsigned height : sides) {
      ++n;
      // `n` runs from 1 to 100, and the remainders and quotients vary the other fields without
      // more loops. For n = 7 they pick 256 colours, palette 4096, size 99999999, 0x0021 for both
      // words and version "8".
      int c = colors[n % 4];
      long palette = palettes[n / 4 % 4];
      std::uint64_t size = sizes[n % 5];
      std::uint16_t date = words[n % 6], time = words[n / 6 % 6];
      const char* version = n % 3 == 0 ? "89a" : n % 3 == 1 ? "8" : "";
      // `snprintf` would cut a longer line silently. With a size of 20 digits and both sides at
      // five, a line takes at most 79 characters.
      char expected[160];
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d  %02d:%02d:%02d", (date >> 5) & 0x0F,
                    date & 0x1F, (1980 + (date >> 9)) % 100, time >> 11, (time >> 5) & 0x3F,
                    (time & 0x1F) * 2);
      // The versions used hold no control bytes, which "%3s" would print unchanged where the
      // listing shows "?". The cast gives "%llu" the exact type it needs, whatever type the
      // platform uses for 64 bits.
      std::snprintf(expected, sizeof expected, "%3s  %4u x %3u x %-3d  %8ld  %8llu   %s\r\n",
                    version, width, height, c, palette, static_cast<unsigned long long>(size),
                    stamp);
      EXPECT_EQ(gif_columns(info_of(version, width, height, c, palette), size, date, time),
                expected);
    }
}

// Columns counted from 1, as the listing's readers count them.
std::string columns(const std::string& line, int first, int last) {
  // Both ends are inclusive: columns 15 to 17 become offset 14 and length 3.
  return line.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

TEST(ListingTest, GifLineColumns) {
  std::string line = name_column("PICTURE1.GIF") +
                     gif_columns(info_of("89a", 640, 480, 16, 4096), 123456, 0x10B1, 0x7052);
  // 14 for the name, 62 for the GIF columns and 2 for CR LF. It must hold before the cuts below,
  // since `substr` throws when its start lies past the end.
  ASSERT_EQ(line.size(), 76u + 2);
  EXPECT_EQ(columns(line, 1, 14), "PICTURE1.GIF  ");
  EXPECT_EQ(columns(line, 15, 17), "89a");
  EXPECT_EQ(columns(line, 18, 19), "  ");
  // The numbers chosen fit their fields, so nothing moves right; a width of five digits would
  // shift every later column by one.
  EXPECT_EQ(columns(line, 20, 23), " 640");
  EXPECT_EQ(columns(line, 24, 26), " x ");
  EXPECT_EQ(columns(line, 27, 29), "480");
  EXPECT_EQ(columns(line, 30, 32), " x ");
  EXPECT_EQ(columns(line, 33, 35), "16 ");
  EXPECT_EQ(columns(line, 36, 37), "  ");
  EXPECT_EQ(columns(line, 38, 45), "    4096");
  EXPECT_EQ(columns(line, 46, 47), "  ");
  EXPECT_EQ(columns(line, 48, 55), "  123456");
  EXPECT_EQ(columns(line, 56, 58), "   ");
  EXPECT_EQ(columns(line, 59, 66), "05/17/88");
  EXPECT_EQ(columns(line, 67, 68), "  ");
  EXPECT_EQ(columns(line, 69, 76), "14:02:36");
  EXPECT_EQ(line.substr(76), "\r\n");
}

TEST(ListingTest, PathPrefixEndsAtTheLastSeparator) {
  // The last separator counts, whichever of the three it is: "C:PICS\A:B*.GIF" is cut after its
  // second colon. With nothing after the separator the whole template is the prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\PICS\\*.GIF", "C:\\PICS\\"},
      {"A:*.GIF", "A:"},
      {"*.GIF", ""},
      {"pics/*.gif", "pics/"},
      {"/srv/bbs\\gifs/*.GIF", "/srv/bbs\\gifs/"},
      {"C:PICS\\A:B*.GIF", "C:PICS\\A:"},
      {"PICS\\", "PICS\\"},
      {"", ""},
  };
  for (const auto& [file_template, prefix] : cases) EXPECT_EQ(path_prefix(file_template), prefix);
}

}  // namespace
