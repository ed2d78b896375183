// DOS 8.3 names, the wildcard rules and the split of a name into directory and final part.
#include "files/dos_names.h"

#include <gtest/gtest.h>

#include <string>

namespace dos {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Both sides are compared as 8 + 3 blank-filled places. PIC12 fails PIC?.GIF because the fifth
// place holds 2 where the pattern has a blank. PIC.GIFX is refused for its shape before any
// comparison; cut to three places, its extension would have matched. The same shape test refuses
// the empty name and .GIF, whose name part is empty.
TEST(WildcardMatch, FollowsTheDosRules) {
  // A \x escape takes in every hex digit that follows it, so the character after one must not be
  // 0-9 or A-F: \x82X is two characters, but \x82A would not be.
  const MatchCase cases[] = {
      {"*.GIF", "PIC.GIF", true},
      {"*.GIF", "pic.gif", true},
      {"*.gif", "PIC.GIF", true},
      {"*.GIF", "PIC.GIFX", false},
      {"*.GIF", "PIC", false},
      {"*.GIF", "PIC.GI", false},
      {"*.GIF", "PICTURES.GIF", true},
      {"*", "PIC", true},
      {"*", "PIC.GIF", false},
      {"*.*", "PIC.GIF", true},
      {"*.*", "PIC", true},
      {"*.*", "A.B", true},
      {"P?C.GIF", "PIC.GIF", true},
      {"P?C.GIF", "POC.GIF", true},
      {"P?C.GIF", "PC.GIF", false},
      {"P?C.GIF", "PICS.GIF", false},
      {"PIC?.GIF", "PIC.GIF", true},  // ? also matches the blank fill
      {"PIC?.GIF", "PIC1.GIF", true},
      {"PIC?.GIF", "PIC12.GIF", false},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"????????.???", "A", true},
      {"A*B.GIF", "AXB.GIF", true},  // everything after * in a part is ignored
      {"A*B.GIF", "ANY.GIF", true},
      {"A*B.GIF", "A.GIF", true},
      {"A*B.GIF", "B.GIF", false},
      {"*.G*", "PIC.GIF", true},
      {"*.G*", "PIC.G", true},
      {"*.G*", "PIC.TXT", false},
      {"*.G*", "PIC", false},
      {"*.?", "PIC.A", true},
      {"*.?", "PIC", true},
      {"*.?", "PIC.AB", false},
      {"PIC.", "PIC", true},
      {"PIC.", "PIC.GIF", false},
      {"PIC", "PIC", true},
      {"PIC", "PICS", false},
      {"pic.gif", "PIC.GIF", true},
      {"ABCDEFGHIJ.GIF", "ABCDEFGH.GIF", true},  // a pattern part is cut to its 8 or 3 places
      {"*.GIF", "PIXTAL.$$1", false},
      {"PIXTAL.$$?", "PIXTAL.$$1", true},
      {"\x82*.GIF", "\x82X.GIF", true},
      {"\xE9.GIF", "\xC9.GIF", false},  // only a-z fold
      {"*.GIF", "", false},
      {"*.GIF", ".GIF", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches)
        << "pattern " << c.pattern << " name " << c.name;
  }
}

// The limits are tried on both sides: PICTURES has 8 characters and passes, PICTURES1 has 9 and
// fails. A closing dot with nothing after it is valid, a second dot is not.
TEST(ShortName, AcceptsOnlyDosNames) {
  const std::pair<const char*, bool> cases[] = {
      {"PIC.GIF", true},       {"pic.gif", true},
      {"PICTURES.GIF", true},  {"PICTURES1.GIF", false},
      {"PIC.GIFX", false},     {"PIC", true},
      {"PIC.", true},          {"A", true},
      {"A.B", true},           {"", false},
      {".GIF", false},         {".", false},
      {"..", false},           {"A.B.C", false},
      {"MY PIC.GIF", false},   {"PIC.GI F", false},
      {"TAB\tX", false},       {"PIXTAL.$$1", true},
      {"tempfile.$$$", true},  {"A-B_C~1.!#%", true},
      {"\x80\xFF.\xB0", true}, {"A\x7F", false},
      {"A\x01", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(is_short_name(name), valid) << name;
  // Each name has a valid 8.3 shape, two characters and a three-letter extension, so only the
  // forbidden byte can make it fail.
  for (char forbidden : std::string_view("\"*+,/:;<=>?[\\]|")) {
    std::string name = std::string("A") + forbidden + ".GIF";
    EXPECT_FALSE(is_short_name(name)) << name;
  }
}

TEST(Wildcards, AreStarAndQuestionMark) {
  EXPECT_TRUE(has_wildcards("*.GIF"));
  EXPECT_TRUE(has_wildcards("PIC?.GIF"));
  EXPECT_TRUE(has_wildcards("C:\\PICS\\*"));
  EXPECT_FALSE(has_wildcards("C:\\PICS\\PIC.GIF"));
  EXPECT_FALSE(has_wildcards(""));
}

TEST(Letters, FoldOnlyAToZ) {
  EXPECT_EQ(upper_case("pic.gif"), "PIC.GIF");
  // The bytes { and @ lie just after z and just before A, where a range that is off by one would
  // show.
  EXPECT_EQ(upper_case("Ab\x82z{@"), "AB\x82Z{@");
  // Every byte, at every place of texts long enough to be folded eight bytes at a time.
  for (std::size_t length : {1, 7, 8, 9, 16, 23, 75}) {
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      // Worked out one byte at a time, independently of the eight-byte folding under test. Where
      // char is signed, bytes above 127 are negative here, fall outside a to z and stay as they
      // are.
      const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      for (std::size_t at = 0; at < length; ++at) {
        // The surrounding letters have to be folded as well, so a carry from the tested byte into
        // its neighbour would spoil the result. Length 7 uses only the byte-by-byte tail, 8 only a
        // whole word, and 75 nine words and a tail of 3.
        std::string text(length, 'q'), expected(length, 'Q');
        text[at] = c;
        expected[at] = upper;
        ASSERT_EQ(upper_case(text), expected) << "byte " << byte << " at " << at;
        std::string into(100, '-');  // a longer text before: only the new one is left
        upper_case(text, into);
        ASSERT_EQ(into, expected) << "byte " << byte << " at " << at;
      }
    }
  }
  EXPECT_TRUE(equal_folded("Pixtal", "PIXTAL"));
  EXPECT_TRUE(equal_folded("", ""));
  EXPECT_FALSE(equal_folded("PIXTAL", "PIXTALG"));
  EXPECT_FALSE(equal_folded("a", "b"));
  // These two also differ by just 0x20, but lie outside a to z, so they stay different.
  EXPECT_FALSE(equal_folded("\xE9", "\xC9"));
  EXPECT_FALSE(equal_folded("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are not letters
}

// The separator stays with the directory part, so the two parts joined give back the whole name. A
// colon counts as one, which splits A:*.GIF after the colon.
TEST(NameParts, SplitAtTheLastSeparator) {
  struct Case {
    const char* name;
    const char* directory;
    const char* final;
  };
  const Case cases[] = {
      {"C:\\PICS\\*.GIF", "C:\\PICS\\", "*.GIF"},
      {"A:*.GIF", "A:", "*.GIF"},
      {"*.GIF", "", "*.GIF"},
      {"pics/art/*.gif", "pics/art/", "*.gif"},
      {"PICS\\sub/X.GIF", "PICS\\sub/", "X.GIF"},
      {"\\", "\\", ""},
      {"C:\\PICS\\", "C:\\PICS\\", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directory_part(c.name), c.directory) << c.name;
    EXPECT_EQ(final_part(c.name), c.final) << c.name;
  }
}

}  // namespace
}  // namespace dos
