// Test help for the DIR annotation: a board in a scratch folder (current directory, picture table,
// DIR files and their list) and a checker for what an annotation may change in a DIR file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "reporter/dir_annotation.h"
#include "reporter/run_state.h"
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
};

// Makes a folder the current directory for the life of the object.
class CurrentDir {
 public:
  explicit CurrentDir(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// A scratch folder as the current directory with the run state of the annotation phase: the
// picture table filled and "F" current, the second configuration file DIRS.LST.
class Board {
 public:
  Board() { state.settings.dir_list_name = "DIRS.LST"; }

  void write(std::string_view name, std::string_view bytes) { scratch.write(name, bytes); }
  std::string read(std::string_view name) { return scratch.read(name); }

  void fill_table(const std::vector<Picture>& pictures) {
    state.table.open_table();
    for (const Picture& p : pictures)
      state.table.insert({p.name, "1000", "90/05/26", p.horizontal, p.vertical, p.colors});
    state.table.create_index("F");
    state.table.close_table();
  }

  // The phase as the run sequence calls it: the table open with "F" current.
  void annotate(int bar_column) {
    state.settings.bar_column = bar_column;
    state.table.open_table();
    state.table.set_index("F");
    annotate_dir_files(state);
  }

  testing_support::ScratchDir scratch;
  CurrentDir current{scratch.path()};
  Console console;
  RunState state{console};
};

// The lines of a DIR file as the annotation reads them: LF or CR LF line ends, stopped at Ctrl-Z,
// every leading "@X" code dropped, trailing blanks removed.
inline std::vector<std::string> lines_as_read(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    // A CR before the LF goes, and so does a lone CR that ends the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (line.starts_with("@X")) line.erase(0, 4);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// A tag: "[" digits "x" digits "x" digits "]", each number of 1 to 4 digits.
inline bool is_tag(std::string_view text) {
  if (text.size() < 7 || text.front() != '[' || text.back() != ']') return false;
  text = text.substr(1, text.size() - 2);
  for (int part = 0; part < 3; ++part) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits < 1 || digits > 4) return false;
    text.remove_prefix(digits);
    if (part < 2) {
      if (text.empty() || text.front() != 'x') return false;
      text.remove_prefix(1);
    }
  }
  return text.empty();
}

// 78 characters: blanks, "|" at the bar column, a tag that ends in column 78.
inline bool is_separate_tag_line(std::string_view line, int bar_column) {
  if (line.size() != 78 || line[bar_column - 1] != '|') return false;
  std::size_t tag_start = line.rfind('[');
  if (tag_start == std::string_view::npos || !is_tag(line.substr(tag_start))) return false;
  for (std::size_t k = 0; k < tag_start; ++k) {
    if (k != static_cast<std::size_t>(bar_column - 1) && line[k] != ' ') return false;
  }
  return true;
}

// What an annotation may do to a DIR file, checked on its input and output bytes:
// every line written ends in CR LF; every input line (as read) is, in order, the start of an
// output line; an output line longer than its input line is the input line, blanks and the
// picture's tag; every added line is a separate tag line; nothing changes outside the description
// blocks of pictures in `tags` (base name -> tag); each such block ends with its tag in columns
// up to 78. Returns the first violation, or an empty text.
inline std::string check_annotation(std::string_view input, std::string_view output,
                                    const std::map<std::string, std::string>& tags,
                                    int bar_column) {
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
  auto is_continuation = [](const std::string& line) {
    return line.find('|') != std::string::npos || (!line.empty() && line[0] == ' ');
  };
  std::size_t j = 0;
  for (std::size_t i = 0; i < in.size();) {
    // The block of lines whose output may differ: an entry of a picture in the table and the
    // continuation lines below it; any other line must come out unchanged.
    std::size_t block_end = i + 1;
    const std::string* tag = nullptr;
    if (is_gif_entry_line(in[i])) {
      std::string base = in[i].substr(0, 12);
      base.erase(base.find_last_not_of(' ') + 1);
      base.resize(base.size() - 4);
      auto found = tags.find(base);
      if (found != tags.end()) {
        tag = &found->second;
        while (block_end < in.size() && is_continuation(in[block_end])) ++block_end;
      }
    }
    if (!tag) {
      if (j >= out.size() || out[j] != in[i]) {
        return "input line " + std::to_string(i + 1) + " changed: \"" + in[i] + "\"";
      }
      ++i;
      ++j;
      continue;
    }
    for (; i < block_end; ++i, ++j) {
      if (j >= out.size() || !out[j].starts_with(in[i])) {
        return "input line " + std::to_string(i + 1) + " lost: \"" + in[i] + "\"";
      }
      if (out[j].size() > in[i].size()) {
        std::string_view added = std::string_view(out[j]).substr(in[i].size());
        if (i + 1 != block_end || out[j].size() != 78 || !added.ends_with(*tag) ||
            added.front() != ' ' || added.find_first_not_of(' ') != added.size() - tag->size()) {
          return "input line " + std::to_string(i + 1) + " got more than its tag: \"" + out[j] +
                 "\"";
        }
      }
    }
    // The line after a block never begins with a blank or holds a "|", so a separate tag line
    // here was added; at most one is added per block.
    if (j < out.size() && is_separate_tag_line(out[j], bar_column)) ++j;
    if (out[j - 1].size() != 78 || !out[j - 1].ends_with(*tag)) {
      return "the block above input line " + std::to_string(i + 1) + " does not end with " + *tag;
    }
  }
  if (j != out.size())
    return "output line " + std::to_string(j + 1) + " was added: \"" + out[j] + "\"";
  return {};
}

}  // namespace annotation_testing
