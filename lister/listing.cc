// The lister's main run, template expansion and the fixed-column lines.
#include "lister/listing.h"

#include <cstring>

#include "files/dos_names.h"
#include "files/file_system.h"
#include "lister/listing_layout.h"

namespace {

constexpr std::string_view kUsage[] = {
    "Pixlst prints information about .gif files. (GIF is a trademark of CompuServe "
    "Incorporated.)",
    "usage: pixlst [drive][path]filename [<repeat>]  Wildcards (*?) OK in filenames.",
    "Free software from the Pixtal project authors, 2026.  Distribute freely.  Revision 2.0.",
    "Output Format:",
    "   File Template:  Specification from command line for the following files.",
    "   Filename:       File(s) matching the template.",
    "   Sig.:           GIF Standard version number from file header.",
    "   Res.:           Logical Screen Size -- H is width in pixels, V is height",
    "                   in pixels, Col. is number of colors defined. (2^bits /pixel)",
    "   Palette:        Number of colors in palette from which the defined colors",
    "                   were selected. (Note: This value may be misleading.)",
    "   Size:           Size of this file in bytes. (DOS directory information.)",
    "   Date/Time       Creation date and time of this file. (Note: This is not",
    "                   necessarilly the time that the IMAGE was created.)",
};

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kColumnHeading =
    "  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time\r\n";

// How a whole number fills its field, as printf's "%<width>d", "%-<width>d" and "%0<width>d" do.
enum class Fill { left_blanks, right_blanks, zeros };

// A number as those formats print it: padded to `width`, never cut. Written by hand because the
// lister prints one line per file and a format parser per line was most of its own time.
void append_number(std::string& line, std::uint64_t magnitude, bool negative, std::size_t width,
                   Fill fill) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = static_cast<std::size_t>(end - first) + (negative ? 1 : 0);
  std::size_t padding = width > length ? width - length : 0;
  if (fill == Fill::left_blanks) line.append(padding, ' ');
  if (negative) line += '-';
  if (fill == Fill::zeros) line.append(padding, '0');
  line.append(first, end);
  if (fill == Fill::right_blanks) line.append(padding, ' ');
}

void append_signed(std::string& line, std::int64_t value, std::size_t width, Fill fill) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) magnitude = 0 - magnitude;
  append_number(line, magnitude, value < 0, width, fill);
}

// "%02d/%02d/%02d  %02d:%02d:%02d": month, day, year modulo 100, hours, minutes, seconds.
void append_file_stamp(std::string& line, std::uint16_t date, std::uint16_t time) {
  append_number(line, (date >> 5) & 0x0F, false, 2, Fill::zeros);
  line += '/';
  append_number(line, date & 0x1F, false, 2, Fill::zeros);
  line += '/';
  append_number(line, (1980 + (date >> 9)) % 100, false, 2, Fill::zeros);
  line += "  ";
  append_number(line, time >> 11, false, 2, Fill::zeros);
  line += ':';
  append_number(line, (time >> 5) & 0x3F, false, 2, Fill::zeros);
  line += ':';
  append_number(line, (time & 0x1F) * 2, false, 2, Fill::zeros);
}

bool is_control_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// "%-14s"
void append_name_column(std::string& line, std::string_view name) {
  line.append(name);
  using listing_layout::kNameWidth;
  if (name.size() < kNameWidth) line.append(kNameWidth - name.size(), ' ');
}

// "%3s  %4d x %3d x %-3d  %8ld  %8ld   %s\n", width and height unsigned, the size in 64 bits.
void append_gif_columns(std::string& line, const GifHeaderInfo& info, std::uint64_t size,
                        std::uint16_t date, std::uint16_t time) {
  std::string_view version(info.version, std::strlen(info.version));
  using listing_layout::kVersionWidth;
  if (version.size() < kVersionWidth) line.append(kVersionWidth - version.size(), ' ');
  // The version bytes are an uploader's: a control byte would break the line or reach a terminal.
  for (char c : version) line += is_control_byte(c) ? '?' : c;
  line += "  ";
  append_number(line, info.width, false, 4, Fill::left_blanks);
  line += " x ";
  append_number(line, info.height, false, 3, Fill::left_blanks);
  line += " x ";
  append_signed(line, info.colors, 3, Fill::right_blanks);
  line += "  ";
  append_signed(line, info.palette, 8, Fill::left_blanks);
  line += "  ";
  append_number(line, size, false, 8, Fill::left_blanks);
  line += "   ";
  append_file_stamp(line, date, time);
  line.append(kLineEnd);
}

bool list_file(const dos::FoundFile& found, int file, std::string_view path, TextOutput& out,
               std::string& piece) {
  GifHeaderInfo info;
  HeaderOutcome outcome = read_gif_header(file, info);
  piece.clear();
  if (outcome == HeaderOutcome::cannot_open) {
    piece.append(listing_layout::kCannotOpen.text).append(path).append("'").append(kLineEnd);
    out.write(piece);
    return false;
  }
  append_name_column(piece, found.name);
  out.write(piece);
  if (outcome == HeaderOutcome::not_gif) {
    piece.assign(listing_layout::kNotGif.text).append(kLineEnd);
    out.write(piece);
  } else {
    piece.clear();
    append_gif_columns(piece, info, found.size, found.date, found.time);
    out.write(piece);
  }
  return true;
}

}  // namespace

int run_lister(const std::vector<std::string>& templates, TextOutput& out) {
  if (templates.empty()) {
    show_usage(out);
    return 1;
  }
  std::int64_t listed_count = 0;
  for (const std::string& file_template : templates)
    listed_count += list_template(file_template, out);
  std::string count_line(kLineEnd);
  count_line.append(std::to_string(listed_count))
      .append(listing_layout::kFilesListed.text)
      .append(kLineEnd);
  out.write(count_line);
  return 0;
}

void show_usage(TextOutput& out) {
  for (std::string_view line : kUsage) {
    std::string piece(line);
    piece.append(kLineEnd);
    out.write(piece);
  }
}

std::int64_t list_template(std::string_view file_template, TextOutput& out) {
  dos::DirectorySearch search;
  if (!search.find_first(file_template)) {
    std::string line(listing_layout::kNoMatch.text);
    line.append(file_template).append(kLineEnd);
    out.write(line);
    return 0;
  }
  std::string heading("  File Template: ");
  heading.append(file_template).append(kLineEnd).append(kColumnHeading);
  out.write(heading);

  std::string path(path_prefix(file_template));
  const std::size_t prefix_length = path.size();
  std::string piece;
  std::int64_t listed = 0;
  do {
    const dos::FoundFile& found = search.found();
    path.resize(prefix_length);
    path.append(found.name);
    if (list_file(found, search.open_found(), path, out, piece)) ++listed;
  } while (search.find_next());
  return listed;
}

std::string_view path_prefix(std::string_view file_template) {
  return dos::directory_part(file_template);
}

std::string format_file_stamp(std::uint16_t date, std::uint16_t time) {
  std::string stamp;
  append_file_stamp(stamp, date, time);
  return stamp;
}

std::string name_column(std::string_view name) {
  std::string column;
  append_name_column(column, name);
  return column;
}

std::string gif_columns(const GifHeaderInfo& info, std::uint64_t size, std::uint16_t date,
                        std::uint16_t time) {
  std::string columns;
  append_gif_columns(columns, info, size, date, time);
  return columns;
}
