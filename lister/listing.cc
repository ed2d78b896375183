// The lister's main run, template expansion and the fixed-column lines.
#include "lister/listing.h"

#include <cstring>

#include "files/dos_names.h"
#include "files/dos_time.h"
#include "files/name_search.h"
#include "lister/gif_file.h"
#include "lister/listing_layout.h"

namespace {

constexpr std::string_view kUsage[] = {
    // One line, too long for one literal.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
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

char* put_text(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* put_blanks(char* at, std::size_t count) {
  std::memset(at, ' ', count);
  return at + count;
}

// A number as those formats print it, straight into the line: padded to `width`, never cut.
// Written by hand because the lister prints one line per file and a format parser per line was
// most of its own time.
char* put_number(char* at, std::uint64_t magnitude, bool negative, std::size_t width, Fill fill) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t length = static_cast<std::size_t>(end - first) + (negative ? 1 : 0);
  const std::size_t padding = width > length ? width - length : 0;
  if (fill == Fill::left_blanks) at = put_blanks(at, padding);
  if (negative) *at++ = '-';
  if (fill == Fill::zeros) {
    std::memset(at, '0', padding);
    at += padding;
  }
  at = put_text(at, std::string_view(first, static_cast<std::size_t>(end - first)));
  if (fill == Fill::right_blanks) at = put_blanks(at, padding);
  return at;
}

char* put_signed(char* at, std::int64_t value, std::size_t width, Fill fill) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) magnitude = 0 - magnitude;
  return put_number(at, magnitude, value < 0, width, fill);
}

// Two digits of a number below 100 (every field of a DOS date and time), as "%02d" prints it.
char* put_two(char* at, unsigned value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

// "%02d/%02d/%02d  %02d:%02d:%02d": month, day, year modulo 100, hours, minutes, seconds.
char* put_file_stamp(char* at, std::uint16_t date, std::uint16_t time) {
  at = put_two(at, (date >> 5) & 0x0F);
  *at++ = '/';
  at = put_two(at, date & 0x1F);
  *at++ = '/';
  at = put_two(at, (1980 + (date >> 9)) % 100);
  at = put_blanks(at, 2);
  at = put_two(at, time >> 11);
  *at++ = ':';
  at = put_two(at, (time >> 5) & 0x3F);
  *at++ = ':';
  return put_two(at, (time & 0x1F) * 2);
}

bool is_control_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// "%-14s", and a blank after a name that fills it (one found by an exact template), so that it
// never runs into the version column.
char* put_name_column(char* at, std::string_view name) {
  at = put_text(at, name);
  using listing_layout::kNameWidth;
  at = put_blanks(at, name.size() < kNameWidth ? kNameWidth - name.size() : 1);
  return at;
}

// "%3s  %4d x %3d x %-3d  %8ld  %8ld   %s", width and height unsigned, the size in 64 bits.
char* put_gif_columns(char* at, const GifHeaderInfo& info, std::uint64_t size, std::uint16_t date,
                      std::uint16_t time) {
  const std::size_t version_length = std::strlen(info.version);
  using listing_layout::kVersionWidth;
  if (version_length < kVersionWidth) at = put_blanks(at, kVersionWidth - version_length);
  // The version bytes are an uploader's: a control byte would break the line or reach a terminal.
  for (std::size_t i = 0; i < version_length; ++i)
    *at++ = is_control_byte(info.version[i]) ? '?' : info.version[i];
  at = put_blanks(at, 2);
  at = put_number(at, info.width, false, 4, Fill::left_blanks);
  at = put_text(at, " x ");
  at = put_number(at, info.height, false, 3, Fill::left_blanks);
  at = put_text(at, " x ");
  at = put_signed(at, info.colors, 3, Fill::right_blanks);
  at = put_blanks(at, 2);
  at = put_signed(at, info.palette, 8, Fill::left_blanks);
  at = put_blanks(at, 2);
  at = put_number(at, size, false, 8, Fill::left_blanks);
  at = put_blanks(at, 3);
  return put_file_stamp(at, date, time);
}

// Room in a line beyond its name: every field at its widest, the mark and the line end.
constexpr std::size_t kFieldsRoom = 160;

// One line of a file, built in place in one buffer that is kept from line to line.
class LineBuffer {
 public:
  char* start(std::size_t name_length) {
    if (bytes_.size() < name_length + kFieldsRoom) bytes_.resize(name_length + kFieldsRoom);
    return bytes_.data();
  }
  std::string_view line(const char* end) const {
    return std::string_view(bytes_.data(), static_cast<std::size_t>(end - bytes_.data()));
  }

 private:
  std::string bytes_;
};

// The line of one file that is there; false when it could not be opened (it is not counted).
bool list_file(std::string_view name, const GifFile& file, std::string_view path, TextOutput& out,
               LineBuffer& buffer) {
  if (file.outcome == GifFile::Outcome::cannot_open) {
    std::string line(listing_layout::kCannotOpen.text);
    line.append(path).append("'").append(kLineEnd);
    out.write(line);
    return false;
  }
  char* at = put_name_column(buffer.start(name.size()), name);
  if (file.outcome == GifFile::Outcome::not_gif) {
    at = put_text(at, listing_layout::kNotGif.text);
    at = put_text(at, kLineEnd);
  } else {
    const dos::DateTimeWords words = dos::to_dos_words(static_cast<std::time_t>(file.modified));
    at = put_gif_columns(at, file.info, file.size, words.date, words.time);
    if (file.cut_short) at = put_text(at, listing_layout::kCutShort.text);
    at = put_text(at, kLineEnd);
  }
  out.write(buffer.line(at));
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
  dos::NameSearch search;
  search.find(file_template);
  std::string path(path_prefix(file_template));
  const std::size_t prefix_length = path.size();
  std::string host_name;
  LineBuffer buffer;
  bool any = false;
  std::int64_t listed = 0;
  for (std::size_t i = 0; i < search.size(); ++i) {
    const dos::NameMatch match = search[i];
    host_name.assign(match.host_name);
    const GifFile file = read_gif_file(search.folder(), host_name, match.kind, file_template);
    if (file.outcome == GifFile::Outcome::not_a_file) continue;
    // The heading comes with the first match that is a file: a template whose matches all turned
    // out to be something else matched nothing.
    if (!any) {
      std::string heading("  File Template: ");
      heading.append(file_template).append(kLineEnd).append(kColumnHeading);
      out.write(heading);
      any = true;
    }
    path.resize(prefix_length);
    path.append(match.name);
    if (list_file(match.name, file, path, out, buffer)) ++listed;
  }
  if (!any) {
    std::string line(listing_layout::kNoMatch.text);
    line.append(file_template).append(kLineEnd);
    out.write(line);
  }
  return listed;
}

std::string_view path_prefix(std::string_view file_template) {
  return dos::directory_part(file_template);
}

std::string format_file_stamp(std::uint16_t date, std::uint16_t time) {
  char stamp[32];
  return std::string(stamp, put_file_stamp(stamp, date, time));
}

std::string name_column(std::string_view name) {
  std::string column(name.size() + listing_layout::kNameWidth, ' ');
  column.resize(static_cast<std::size_t>(put_name_column(column.data(), name) - column.data()));
  return column;
}

std::string gif_columns(const GifHeaderInfo& info, std::uint64_t size, std::uint16_t date,
                        std::uint16_t time) {
  char columns[kFieldsRoom];
  char* end = put_text(put_gif_columns(columns, info, size, date, time), kLineEnd);
  return std::string(columns, end);
}
