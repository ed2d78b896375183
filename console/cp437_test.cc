// Code page 437 glyphs, checked against the code chart of the IBM PC character set.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    int byte;
    char32_t unicode;
    const char* utf8;
  };
  const Case cases[] = {
      {0x01, U'\u263A', "\xE2\x98\xBA"},  // white smiling face
      {0x03, U'\u2665', "\xE2\x99\xA5"},  // heart
      {0x07, U'\u2022', "\xE2\x80\xA2"},  // bullet
      {0x0A, U'\u25D9', "\xE2\x97\x99"},  // inverse white circle
      {0x1B, U'\u2190', "\xE2\x86\x90"},  // leftwards arrow
      {0x1F, U'\u25BC', "\xE2\x96\xBC"},  // down-pointing triangle
      {0x20, U' ', " "},
      {0x41, U'A', "A"},
      {0x7E, U'~', "~"},
      {0x7F, U'\u2302', "\xE2\x8C\x82"},  // house
      {0x80, U'\u00C7', "\xC3\x87"},      // C cedilla
      {0x9E, U'\u20A7', "\xE2\x82\xA7"},  // peseta sign
      {0xB0, U'\u2591', "\xE2\x96\x91"},  // light shade
      {0xB3, U'\u2502', "\xE2\x94\x82"},
      {0xC4, U'\u2500', "\xE2\x94\x80"},  // single horizontal line
      {0xC9, U'\u2554', "\xE2\x95\x94"},
      {0xCD, U'\u2550', "\xE2\x95\x90"},  // double horizontal line
      {0xDB, U'\u2588', "\xE2\x96\x88"},  // full block
      {0xE1, U'\u00DF', "\xC3\x9F"},      // sharp s (beta)
      {0xE6, U'\u00B5', "\xC2\xB5"},      // micro sign
      {0xF8, U'\u00B0', "\xC2\xB0"},      // degree sign
      {0xFE, U'\u25A0', "\xE2\x96\xA0"},  // black square
      {0xFF, U'\u00A0', "\xC2\xA0"},      // no-break space
  };
  for (const Case& c : cases) {
    auto byte = static_cast<std::uint8_t>(c.byte);
    EXPECT_EQ(cp437_to_unicode(byte), c.unicode) << std::hex << c.byte;
    EXPECT_EQ(cp437_utf8(byte), c.utf8) << std::hex << c.byte;
  }
}

TEST(Cp437Test, NoByteShowsAsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    char32_t code = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << byte;
    for (unsigned char part : cp437_utf8(static_cast<std::uint8_t>(byte))) {
      EXPECT_FALSE(part < 0x20 || part == 0x7F) << byte;
    }
  }
}

}  // namespace
