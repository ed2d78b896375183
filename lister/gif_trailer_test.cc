// The end of a GIF: the trailer as the last byte before any padding of Ctrl-Z or NUL.
#include "lister/gif_trailer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds short byte strings to `read_tail` and compares the outcome, with rows for a trailer,
// another last byte and padding alone. The rows stand for the end of a file only, so none has a
// GIF header.
struct TailCase {
  const char* what;
  std::string bytes;
  TailOutcome outcome;
};

// Rows with a zero byte pass an explicit length, since a plain literal would end there. In the row
// 07 1A 00 both padding bytes are dropped and 07 decides: cut short.
const TailCase kCases[] = {
    {"the trailer alone", "\x3B", TailOutcome::trailer},
    {"image data, then the trailer", std::string("\x2C\x00\x01\x3B", 4), TailOutcome::trailer},
    {"the trailer, then Ctrl-Z", "\x3B\x1A\x1A\x1A", TailOutcome::trailer},
    {"the trailer, then NUL", std::string("\x3B\0\0", 3), TailOutcome::trailer},
    {"the trailer, then both paddings", std::string("\x3B\x1A\0\x1A", 4), TailOutcome::trailer},
    {"image data cut off", "\x2C\x05\x07", TailOutcome::cut_short},
    {"cut off, then padding", std::string("\x07\x1A\0", 3), TailOutcome::cut_short},
    {"a trailer byte inside, not last", "\x3B\x07", TailOutcome::cut_short},
    {"0x3A, one below the trailer", "\x3A", TailOutcome::cut_short},
    {"0x1B, one above Ctrl-Z, is no padding", "\x3B\x1B", TailOutcome::cut_short},
    {"padding only", std::string("\x1A\0", 2), TailOutcome::only_padding},
    {"nothing", "", TailOutcome::only_padding},
};

TEST(GifTrailerTest, TheLastByteBeforeThePadding) {
  for (const TailCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_tail(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
              c.outcome);
  }
}

}  // namespace
