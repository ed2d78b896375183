// Fuzz target: pixlst's line for a GIF read back by pixtal's directory scan. For every picture
// (sides up to 65535, any size of 64 bits) and any three version bytes, hostile ones included, the
// line holds no control byte before its CR LF, and the record holds the name, size, date, width,
// height and colours that the line was made from, each whole.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "files/dos_names.h"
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
  unsigned char header[kGifHeaderSize] = {'G', 'I', 'F'};
  for (std::size_t k = 3; k < kGifHeaderSize; ++k)
    header[k] = static_cast<unsigned char>(take(data, size, at, 1));
  GifHeaderInfo info;
  if (decode_gif_header(header, sizeof header, info) != HeaderOutcome::gif) return 0;
  const std::uint64_t file_size = take(data, size, at, 8);
  const auto date = static_cast<std::uint16_t>(take(data, size, at, 2));
  const auto time = static_cast<std::uint16_t>(take(data, size, at, 2));
  // The name: the rest of the input as an 8.3 name ending in .GIF (an @ or a byte above 127
  // included), or PIC.GIF.
  std::string stem(reinterpret_cast<const char*>(data) + std::min(at, size),
                   size - std::min(at, size));
  if (stem.size() > 8 || !dos::is_short_name(stem) || stem.find('.') != std::string::npos)
    stem = "PIC";
  const std::string name = dos::upper_case(stem) + ".GIF";

  std::string line = name_column(name) + gif_columns(info, file_size, date, time);
  require(line.ends_with("\r\n"), "the line ends in CR LF");
  line.resize(line.size() - 2);
  for (char c : line)
    require(static_cast<unsigned char>(c) >= 32 && c != 127, "no control byte inside the line");
  line = dos::upper_case(line);  // as the scan reads it
  const std::optional<PictureRecord> record = record_from_listing_line(line);
  require(record.has_value(), "a GIF line is read");

  require(record->filename == left_column(dos::upper_case(stem), kFilenameWidth), "FILENAME");
  require(record->filesize == right_column(std::to_string(file_size), kFilesizeWidth),
          "FILESIZE whole");
  require(record->horizontal == right_column(std::to_string(info.width), kNumberWidth),
          "HORIZONTAL whole");
  require(record->vertical == right_column(std::to_string(info.height), kNumberWidth),
          "VERTICAL whole");
  require(record->colors == right_column(std::to_string(info.colors), kNumberWidth),
          "COLORS whole");
  const unsigned year = 1980u + (date >> 9);
  const unsigned century = year % 100 >= 80 ? 19 : 20;
  const std::string sortable = std::to_string(century) + two_digits(year % 100) + "/" +
                               two_digits((date >> 5) & 0x0F) + "/" + two_digits(date & 0x1F);
  require(record->filedate == left_column(sortable, kFiledateWidth),
          "FILEDATE as YYYY/MM/DD, 80 to 99 in the 1900s");
  return 0;
}
