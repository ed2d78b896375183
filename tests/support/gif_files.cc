// GIF files made in tests.
#include "tests/support/gif_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testing_support {

// Builds a GIF's header as bytes, padded in memory by one function or stretched on disk by the
// other, with a helper that gives the packed byte for a colour count.
std::string gif_bytes(std::uint16_t width, std::uint16_t height, std::uint8_t packed,
                      std::size_t size, const std::string& version) {
  std::string bytes = "GIF" + version.substr(0, 3);
  bytes += static_cast<char>(width & 0xFF);
  bytes += static_cast<char>(width >> 8);
  bytes += static_cast<char>(height & 0xFF);
  bytes += static_cast<char>(height >> 8);
  bytes += static_cast<char>(packed);
  bytes += '\0';
  bytes += '\0';
  // For size 1000, zeros run to byte 999 and the trailer is the 1000th.
  if (bytes.size() < size) {
    bytes.resize(size - 1, '\0');
    bytes += '\x3B';
  }
  return bytes;
}

void write_sparse_gif(const std::string& path, const std::string& header, std::uint64_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << header;
  if (size > header.size()) {
    file.seekp(static_cast<std::streamoff>(size - 1));
    file.put('\x3B');
  }
  file.close();
  ASSERT_TRUE(file.good()) << path;
}

std::uint8_t packed_for_colours(int colours) {
  // The table holds 2 << bits colours: 2 colours give 0, 5 give 2 (a table of 8), 256 give 7.
  int bits = 0;
  while ((2 << bits) < colours) ++bits;
  return static_cast<std::uint8_t>(0xF0 | bits);
}

}  // namespace testing_support
