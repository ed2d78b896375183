// The GIF header decoder on the first bytes of small files: signature, version, screen size and
// the two counts from the packed byte, and the files that are not GIFs.
#include "lister/gif_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Runs the decoder over a table of small byte strings and compares the result with values written
// out in each row. A row joins text and number lists into the start of a file; the single test
// cuts that to at most 13 bytes and decodes it. Accepted rows are checked field by field, refused
// ones for the outcome and for an `info` that was not written to. A new case therefore needs only
// a new row.
struct HeaderCase {
  const char* what;
  std::string bytes;
  HeaderOutcome outcome;
  // The defaults serve the `not_gif` rows, which end after the outcome: the test skips these
  // fields for them.
  const char* version = "";
  unsigned width = 0;
  unsigned height = 0;
  int colors = 0;
  long palette = 0;
};

// Takes ints so that values above 127 can be listed without a narrowing error, and appends one at
// a time so that zero bytes stay in the string.
std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

// Sizes are low byte first: 0x80, 0x02 is 0x0280 = 640. In the packed byte 0xD5 the low three bits
// are 5, giving 2^6 = 64 colours, and bits 4 to 6 are 5, giving 2^18 = 262144 for the palette.
const HeaderCase kCases[] = {
    {"GIF89a, 640 x 480, 16 colours of 4096",
     "GIF89a" + bytes({0x80, 0x02, 0xE0, 0x01, 0xB3, 0, 0}) + "rest of the picture",
     HeaderOutcome::gif, "89a", 640, 480, 16, 4096},
    {"GIF87a, exactly 13 bytes", "GIF87a" + bytes({0x80, 0x02, 0xE0, 0x01, 0xB3, 0, 0}),
     HeaderOutcome::gif, "87a", 640, 480, 16, 4096},
    {"packed 0x80", "GIF89a" + bytes({1, 0, 1, 0, 0x80, 0, 0}), HeaderOutcome::gif, "89a", 1, 1, 2,
     8},
    {"packed 0x91", "GIF89a" + bytes({1, 0, 1, 0, 0x91, 0, 0}), HeaderOutcome::gif, "89a", 1, 1, 4,
     64},
    {"packed 0xB3", "GIF89a" + bytes({1, 0, 1, 0, 0xB3, 0, 0}), HeaderOutcome::gif, "89a", 1, 1, 16,
     4096},
    {"packed 0xD5", "GIF89a" + bytes({1, 0, 1, 0, 0xD5, 0, 0}), HeaderOutcome::gif, "89a", 1, 1, 64,
     262144},
    {"packed 0xF7", "GIF89a" + bytes({1, 0, 1, 0, 0xF7, 0, 0}), HeaderOutcome::gif, "89a", 1, 1,
     256, 16777216},
    {"packed 0x77: no global colour table, same counts", "GIF89a" + bytes({1, 0, 1, 0, 0x77, 0, 0}),
     HeaderOutcome::gif, "89a", 1, 1, 256, 16777216},
    {"sort flag ignored", "GIF89a" + bytes({1, 0, 1, 0, 0x08, 0, 0}), HeaderOutcome::gif, "89a", 1,
     1, 2, 8},
    {"width 65535, height 40000", "GIF89a" + bytes({0xFF, 0xFF, 0x40, 0x9C, 0, 0, 0}),
     HeaderOutcome::gif, "89a", 65535, 40000, 2, 8},
    {"1280 x 1024", "GIF87a" + bytes({0x00, 0x05, 0x00, 0x04, 0xF7, 0, 0}), HeaderOutcome::gif,
     "87a", 1280, 1024, 256, 16777216},
    {"zero size", "GIF89a" + bytes({0, 0, 0, 0, 0, 0, 0}), HeaderOutcome::gif, "89a", 0, 0, 2, 8},
    {"version 8, zero, a: one character", "GIF8" + bytes({0, 'a', 1, 0, 1, 0, 0, 0, 0}),
     HeaderOutcome::gif, "8", 1, 1, 2, 8},
    {"version all zero: empty", "GIF" + bytes({0, 0, 0, 1, 0, 1, 0, 0, 0, 0}), HeaderOutcome::gif,
     "", 1, 1, 2, 8},
    {"version not tested", "GIF8 " + bytes({0xFF, 1, 0, 1, 0, 0, 0, 0}), HeaderOutcome::gif,
     "8 \xFF", 1, 1, 2, 8},
    {"lower-case signature", "gif89a" + bytes({1, 0, 1, 0, 0, 0, 0}), HeaderOutcome::not_gif},
    {"mixed-case signature", "GiF89a" + bytes({1, 0, 1, 0, 0, 0, 0}), HeaderOutcome::not_gif},
    {"zero byte in the signature", bytes({'G', 0, 'F'}) + "89a" + bytes({1, 0, 1, 0, 0, 0, 0}),
     HeaderOutcome::not_gif},
    {"GIF elsewhere", "xGIF89a" + bytes({1, 0, 1, 0, 0, 0, 0}), HeaderOutcome::not_gif},
    {"text file", "Pictures of the month\r\n", HeaderOutcome::not_gif},
    {"empty file", "", HeaderOutcome::not_gif},
    {"one byte", "G", HeaderOutcome::not_gif},
    {"two bytes", "GI", HeaderOutcome::not_gif},
    {"three bytes GIF: ends inside the header", "GIF", HeaderOutcome::not_gif},
    {"six bytes GIF89a", "GIF89a", HeaderOutcome::not_gif},
    {"twelve bytes", "GIF89a" + bytes({1, 0, 1, 0, 0xF7, 0}), HeaderOutcome::not_gif},
};

TEST(GifHeaderTest, DecodesTheFirstThirteenBytesOfAFile) {
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    GifHeaderInfo info;
    // A value that no decode can produce, as the smallest count is 2; if it is still there
    // afterwards, `info` was not assigned.
    info.colors = -1;
    // Short rows keep their own length, which is what the decoder's length test needs; longer ones
    // lose what follows the header.
    const std::size_t count = std::min(c.bytes.size(), kGifHeaderSize);
    HeaderOutcome outcome =
        decode_gif_header(reinterpret_cast<const unsigned char*>(c.bytes.data()), count, info);
    // Stops at the first wrong outcome, because the branch below picks its checks by it.
    ASSERT_EQ(outcome, c.outcome);
    if (outcome != HeaderOutcome::gif) {
      EXPECT_EQ(info.colors, -1) << "left untouched";
      continue;
    }
    EXPECT_STREQ(info.version, c.version);
    // The string comparison above ends at the first zero byte, so for a version such as "8" it
    // does not reach this last one.
    EXPECT_EQ(info.version[3], '\0');
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.colors, c.colors);
    EXPECT_EQ(info.palette, c.palette);
  }
}

}  // namespace
