// Fuzz target: the GIF header reader and the listing line of a GIF. The input is the file's first
// bytes; the bytes after the header give the file size, date and time shown on the line. The
// line is compared with what the C formats of the listing print.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "lister/gif_header.h"
#include "lister/listing.h"

namespace {

std::uint64_t take(const std::uint8_t* data, std::size_t size, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int k = 0; k < bytes; ++k) {
    std::size_t i = at + static_cast<std::size_t>(k);
    value |= static_cast<std::uint64_t>(i < size ? data[i] : 0) << (8 * k);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  GifHeaderInfo info;
  HeaderOutcome outcome = decode_gif_header(data, size, info);
  bool signature = size >= kGifHeaderSize && std::memcmp(data, "GIF", 3) == 0;
  require((outcome == HeaderOutcome::gif) == signature, "gif exactly for a whole header with GIF");
  if (outcome != HeaderOutcome::gif) return 0;

  require(info.version[3] == 0 && std::strlen(info.version) <= 3, "version terminated");
  require(std::memcmp(info.version, data + 3, std::strlen(info.version)) == 0, "version bytes");
  require(info.width == (data[6] | data[7] << 8) && info.height == (data[8] | data[9] << 8),
          "screen size little-endian");
  require(info.colors >= 2 && info.colors <= 256 && (info.colors & (info.colors - 1)) == 0,
          "colours a power of two from 2 to 256");
  require(info.palette >= 8 && info.palette <= 16777216, "palette from 8 to 16777216");

  const std::uint64_t file_size = take(data, size, 13, 8);
  const auto date = static_cast<std::uint16_t>(take(data, size, 21, 2));
  const auto time = static_cast<std::uint16_t>(take(data, size, 23, 2));
  const std::string line = gif_columns(info, file_size, date, time);
  // The version's control bytes are shown as '?', so none breaks the line.
  char version[4];
  std::strcpy(version, info.version);
  for (char& c : version) {
    if (c != 0 && (static_cast<unsigned char>(c) < 32 || c == 127)) c = '?';
  }
  char expected[256];
  int length = std::snprintf(
      expected, sizeof expected,
      "%3s  %4u x %3u x %-3d  %8" PRId32 "  %8" PRIu64 "   %02u/%02u/%02u  %02u:%02u:%02u\r\n",
      version, static_cast<unsigned>(info.width), static_cast<unsigned>(info.height),
      static_cast<int>(info.colors), info.palette, file_size, (date >> 5) & 0x0Fu, date & 0x1Fu,
      (1980u + (date >> 9)) % 100, static_cast<unsigned>(time >> 11), (time >> 5) & 0x3Fu,
      (time & 0x1Fu) * 2);
  require(line == std::string(expected, static_cast<std::size_t>(length)),
          "the line is what the C formats print");
  require(format_file_stamp(date, time) == line.substr(line.size() - 20, 18), "stamp as shown");

  const std::string name(reinterpret_cast<const char*>(data), size < 20 ? size : 20);
  const std::string column = name_column(name);
  // A name that fills the column keeps one blank before the version.
  require(column.starts_with(name) && column.size() == (name.size() < 14 ? 14 : name.size() + 1),
          "name column");
  return 0;
}
