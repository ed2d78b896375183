// GIF files made in tests: the 13 header bytes and padding up to the wanted size, then the
// trailer.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// "GIF" + version, width and height little-endian, the packed byte, background index 0, aspect 0,
// then zero bytes up to `size` (at least the 13 header bytes), the last of them the trailer 0x3B:
// a whole GIF as pixlst sees it. Of 13 bytes, the header alone: a GIF cut short.
std::string gif_bytes(std::uint16_t width, std::uint16_t height, std::uint8_t packed = 0xF7,
                      std::size_t size = 1000, const std::string& version = "89a");

// Writes a whole GIF of `size` bytes at `path` without writing what lies between its header and its
// trailer (a sparse file).
void write_sparse_gif(const std::string& path, const std::string& header, std::uint64_t size);

// The packed byte for a colour count (2 to 256) with a colour resolution of 8 bits.
std::uint8_t packed_for_colours(int colours);

}  // namespace testing_support
