// Fuzz target: pixlst's line for a GIF read back by pixtal's directory scan. For every picture up
// to 9999 x 9999 and a size of up to eight digits, the record holds the name, size, date, width,
// height and colours that the line was made from, each in its column.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/dos_names.h"
#include "fuzz/fuzz_folder.h"
#include "lister/gif_header.h"
#include "lister/listing.h"
#include "reporter/directory_scan.h"
#include "reporter/picture_table.h"

namespace {

std::uint64_t take(const std::uint8_t* data, std::size_t size, std::size_t& at, int bytes) {
  std::uint64_t value = 0;
  for (int k = 0; k < bytes; ++k, ++at)
    value |= std::uint64_t{at < size ? data[at] : 0u} << (8 * k);
  return value;
}

std::string two_digits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  std::size_t at = 0;
  unsigned char header[kGifHeaderSize] = {'G', 'I', 'F', '8', '9', 'a'};
  for (std::size_t k = 6; k < kGifHeaderSize; ++k)
    header[k] = static_cast<unsigned char>(take(data, size, at, 1));
  GifHeaderInfo info;
  if (decode_gif_header(header, sizeof header, info) != HeaderOutcome::gif) return 0;
  info.width = static_cast<std::uint16_t>(info.width % 10000);
  info.height = static_cast<std::uint16_t>(info.height % 10000);
  const std::uint64_t file_size = take(data, size, at, 4) % 100000000;
  const auto date = static_cast<std::uint16_t>(take(data, size, at, 2));
  const auto time = static_cast<std::uint16_t>(take(data, size, at, 2));
  // The name: the rest of the input as an 8.3 name ending in .GIF, or PIC.GIF.
  std::string stem(reinterpret_cast<const char*>(data) + std::min(at, size),
                   size - std::min(at, size));
  if (stem.size() > 8 || !dos::is_short_name(stem) || stem.find('.') != std::string::npos)
    stem = "PIC";
  const std::string name = dos::upper_case(stem) + ".GIF";

  std::string line = name_column(name) + gif_columns(info, file_size, date, time);
  require(line.ends_with("\r\n"), "the line ends in CR LF");
  line.resize(line.size() - 2);
  line = dos::upper_case(line);  // as the scan reads it
  const PictureRecord record = record_from_listing_line(line);

  require(record.filename == left_column(dos::upper_case(stem), 8), "FILENAME");
  require(record.filesize == right_column(std::to_string(file_size), 8), "FILESIZE");
  require(record.horizontal == right_column(std::to_string(info.width), 4), "HORIZONTAL");
  require(record.vertical == right_column(std::to_string(info.height), 4), "VERTICAL");
  require(record.colors == right_column(std::to_string(info.colors), 4), "COLORS");
  const std::string sortable = two_digits((1980u + (date >> 9)) % 100) + "/" +
                               two_digits((date >> 5) & 0x0F) + "/" + two_digits(date & 0x1F);
  require(record.filedate == sortable, "FILEDATE as YY/MM/DD");
  return 0;
}
