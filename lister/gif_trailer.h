// The end of a GIF: a whole picture ends with its trailer byte 0x3B; transfer protocols may pad
// the last block after it with Ctrl-Z (0x1A) or NUL bytes. A file that ends otherwise was cut
// short (an upload broken off, a resumed transfer gone wrong, a full disk).
#pragma once

#include <cstddef>

// How many bytes at the end of a file the lister reads first: XMODEM pads to 128 bytes, so a
// whole picture's trailer is always among them.
constexpr std::size_t kTailSize = 128;
// A block of 1 KiB (YMODEM) is padded by 1023 bytes at most: when the first bytes read are all
// padding, the lister looks back that far and no further.
constexpr std::size_t kLongestTail = 1024;

enum class TailOutcome { trailer, cut_short, only_padding };

// What the last `count` bytes of a file after its 13 header bytes show: the trailer as the last
// byte before any padding, another last byte (cut short), or padding only (nothing at all: none
// of them is the trailer either).
TailOutcome read_tail(const unsigned char* bytes, std::size_t count);
