// Test help for the DIR annotation: a board in a scratch folder (current directory, picture table,
// DIR files and their list) and a checker for what an annotation may change in a DIR file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "reporter/configuration.h"
#include "reporter/dir_annotation.h"
#include "reporter/run_state.h"
#include "tests/support/current_folder.h"
#include "tests/support/scratch.h"

namespace annotation_testing {

inline std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// A line of exactly n characters: the start, then letters.
inline std::string line_of(std::string_view start, std::size_t n) {
  std::string line(start.substr(0, n));
  for (std::size_t k = line.size(); k < n; ++k) line += static_cast<char>('a' + k % 26);
  return line;
}

struct Picture {
  std::string name;  // FILENAME
  std::string horizontal, vertical, colors;
  std::string filesize = "123456";
};

// A scratch folder as the current directory with the run state of the annotation phase: the
// picture table filled and "F" current, the second configuration file DIRS.LST.
class Board {
 public:
  Board() { state.settings.dir_list_name = "DIRS.LST"; }

  void write(std::string_view name, std::string_view bytes) { scratch.write(name, bytes); }
  std::string read(std::string_view name) { return scratch.read(name); }

  void fill_table(const std::vector<Picture>& pictures) {
    for (const Picture& p : pictures)
      state.table.add({p.name, p.filesize, "90/05/26", p.horizontal, p.vertical, p.colors});
    state.table.close();
  }

  // The phase as the run sequence calls it: the list read and planned, the files rewritten.
  void annotate(int bar_column) {
    state.settings.bar_column = bar_column;
    DirPlan planned = plan();
    annotate_dir_files(state, planned, *rewrite_destination(state.lock));
    state.table.close();  // as the end of the run does
  }

  DirPlan plan() {
    state.dir_files = read_dir_names(state.settings.dir_list_name);
    return plan_dir_files(state.dir_files);
  }

  testing_support::ScratchDir scratch;
  testing_support::CurrentFolder current{scratch.path()};
  Console console;
  RunState state{console};
};

// The lines of a DIR file as the annotation reads them: LF or CR LF line ends, stopped at Ctrl-Z,
// trailing blanks removed.
inline std::vector<std::string> lines_as_read(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    // A CR before the LF goes, and so does a lone CR that ends the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// What a caller sees of a line: "@X" and two hexadecimal digits take no column.
inline std::string seen(std::string_view line) {
  std::string text;
  for (std::size_t k = 0; k < line.size();) {
    if (line.substr(k, 2) == "@X" && k + 4 <= line.size() &&
        std::isxdigit(static_cast<unsigned char>(line[k + 2])) &&
        std::isxdigit(static_cast<unsigned char>(line[k + 3]))) {
      k += 4;
    } else {
      text += line[k++];
    }
  }
  return text;
}

// A tag: "[" digits "x" digits "x" digits "]".
inline bool is_tag(std::string_view text) {
  if (text.size() < 7 || text.front() != '[' || text.back() != ']') return false;
  text = text.substr(1, text.size() - 2);
  for (int part = 0; part < 3; ++part) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits < 1) return false;
    text.remove_prefix(digits);
    if (part < 2) {
      if (text.empty() || text.front() != 'x') return false;
      text.remove_prefix(1);
    }
  }
  return text.empty();
}

// The tag that ends a line of 78 visible characters after a blank, or an empty text.
inline std::string tag_at_78(std::string_view line) {
  const std::string text = seen(line);
  if (text.size() != 78) return {};
  std::size_t start = text.rfind('[');
  if (start == std::string::npos || start == 0 || text[start - 1] != ' ' ||
      !is_tag(text.substr(start)))
    return {};
  return text.substr(start);
}

// 78 characters: blanks, "|" in columns 1 to 49, a tag that ends in column 78.
inline bool is_tag_line(std::string_view line) {
  const std::string tag = tag_at_78(line);
  if (tag.empty() || line.size() != 78) return false;
  std::string_view before = line.substr(0, 78 - tag.size());
  std::size_t bar = before.find_first_not_of(' ');
  return bar != std::string_view::npos && bar < 49 && before[bar] == '|' &&
         before.find_first_not_of(' ', bar + 1) == std::string_view::npos;
}

// 78 characters: blanks, "|" at the bar column, a tag that ends in column 78.
inline bool is_separate_tag_line(std::string_view line, int bar_column) {
  return is_tag_line(line) && line[bar_column - 1] == '|';
}

// A GIF entry line, as a sysop reads a DIR file: its first visible character is neither a blank
// nor a "|", and ".GIF" stands in its file-name field (the first 12 visible characters). Written
// here apart from the annotation's own rule, so that a fault in that rule shows.
inline bool is_gif_entry(const std::string& line) {
  const std::string text = seen(line);
  return !text.empty() && text[0] != ' ' && text[0] != '|' &&
         text.substr(0, 12).find(".GIF") != std::string::npos;
}

inline bool is_continuation(const std::string& line) {
  const std::string text = seen(line);
  return !text.empty() && (text[0] == ' ' || text[0] == '|');
}

// The size field of an entry line (columns 13 to 21, right-aligned) without leading zeros, or
// an empty text when the entry has none.
inline std::string size_field(const std::string& line) {
  const std::string text = seen(line);
  if (text.size() < 21 || (text.size() > 21 && text[21] != ' ')) return {};
  std::string field = text.substr(12, 9);
  field.erase(0, field.find_first_not_of(' '));
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return {};
  field.erase(0, std::min(field.find_first_not_of('0'), field.size() - 1));
  return field;
}

// A column-34 resolution line, the layout pix-off removes, as the line stands (colour codes
// count as characters): "|" first in column 32, "[" first in column 34, no "]" or lower-case
// "x" before it, and a tag from column 34 to the end.
inline bool is_column_34_line(std::string_view line) {
  if (line.size() < 34 || line.find('|') != 31 || line.find('[') != 33) return false;
  const std::string_view before = line.substr(0, 33);
  return before.find(']') == std::string_view::npos && before.find('x') == std::string_view::npos &&
         is_tag(line.substr(33));
}

// The lines of a block without their tags: a tag line and a column-34 resolution line go, an
// appended tag goes with the blanks before it. The tags found are added to `tags`.
inline std::vector<std::string> untagged(const std::vector<std::string>& block,
                                         std::vector<std::string>& tags) {
  std::vector<std::string> lines;
  for (const std::string& line : block) {
    if (is_column_34_line(line)) {
      tags.emplace_back(line.substr(33));
      continue;
    }
    const std::string tag = tag_at_78(line);
    if (tag.empty()) {
      lines.push_back(line);
      continue;
    }
    tags.push_back(tag);
    if (is_tag_line(line)) continue;
    std::string cut = line.substr(0, line.rfind(tag));
    cut.erase(cut.find_last_not_of(' ') + 1);
    lines.push_back(cut);
  }
  return lines;
}

struct TaggedPicture {
  std::string tag;
  std::string filesize;  // without leading zeros
};

// What an annotation may do to a DIR file, checked on its input and output bytes: every line
// written ends in CR LF; nothing changes outside the description blocks of the pictures in
// `pictures` (base name -> tag and size; an entry with a size field of another size is not its
// picture's); in each such block only tags change (of the annotation's layout or column-34
// resolution lines), and the block ends up with exactly one, its picture's, unless its last line
// holds it already. A file left as it is must already be so. Returns the first violation, or an
// empty text.
inline std::string check_annotation(std::string_view input, std::string_view output,
                                    const std::map<std::string, TaggedPicture>& pictures) {
  // A file whose tags do not change keeps its bytes: it is checked as the lines it holds, as a
  // rewrite would write them.
  std::string kept;
  if (output == input) {
    for (const std::string& line : lines_as_read(input)) kept += line + "\r\n";
    if (std::size_t stop = input.find('\x1a'); stop != std::string_view::npos)
      kept += input.substr(stop);
    output = kept;
  }
  // The bytes from a Ctrl-Z on stay as they stand, after the lines.
  if (std::size_t stop = input.find('\x1a'); stop != std::string_view::npos) {
    if (!output.ends_with(input.substr(stop))) return "the text from the Ctrl-Z on is not kept";
    output.remove_suffix(input.size() - stop);
  }
  for (std::size_t k = 0; k < output.size(); ++k) {
    if (output[k] == '\n' && (k == 0 || output[k - 1] != '\r')) return "a line end without CR";
  }
  if (!output.empty() && !output.ends_with("\r\n")) return "the last line lacks CR LF";
  std::vector<std::string> in = lines_as_read(input);
  std::vector<std::string> out;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find("\r\n", start);
    out.emplace_back(output.substr(start, end - start));
    start = end + 2;
  }
  std::size_t j = 0;
  for (std::size_t i = 0; i < in.size();) {
    const TaggedPicture* picture = nullptr;
    if (is_gif_entry(in[i])) {
      std::string base = seen(in[i]).substr(0, 12);
      base.erase(base.find_last_not_of(' ') + 1);
      base.resize(base.size() - 4);
      auto found = pictures.find(base);
      const std::string size = size_field(in[i]);
      if (found != pictures.end() && (size.empty() || size == found->second.filesize))
        picture = &found->second;
    }
    if (!picture) {
      if (j >= out.size() || out[j] != in[i]) {
        return "input line " + std::to_string(i + 1) + " changed: \"" + in[i] + "\"";
      }
      ++i;
      ++j;
      continue;
    }
    std::vector<std::string> in_block = {in[i++]};
    while (i < in.size() && is_continuation(in[i])) in_block.push_back(in[i++]);
    if (j >= out.size()) return "the block of \"" + in_block.front() + "\" is missing";
    std::vector<std::string> out_block = {out[j++]};
    while (j < out.size() && is_continuation(out[j])) out_block.push_back(out[j++]);
    std::vector<std::string> in_tags, out_tags;
    if (untagged(in_block, in_tags) != untagged(out_block, out_tags))
      return "the block of \"" + in_block.front() + "\" changed more than its tags";
    // A block without a tag of the layout whose last line is 78 long, ends in "]" and holds the
    // tag anywhere carries it already, and stays as it is.
    const std::string last = seen(in_block.back());
    const bool carried = in_tags.empty() && out_block == in_block && last.size() == 78 &&
                         last.back() == ']' && last.find(picture->tag) != std::string::npos;
    if (!carried && out_tags != std::vector<std::string>{picture->tag})
      return "the block of \"" + in_block.front() + "\" does not carry exactly " + picture->tag;
  }
  if (j != out.size())
    return "output line " + std::to_string(j + 1) + " was added: \"" + out[j] + "\"";
  return {};
}

}  // namespace annotation_testing
