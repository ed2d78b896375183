// Column-34 resolution lines (a "|" in column 32 and the tag from column 34, as an earlier tool
// wrote them) count as their block's tag. Over the corpus's 602 real DIR files, their entries made
// GIF entries and such lines added in and between blocks: pix-off after pixtal's annotation
// gives what pix-off alone gives (trailing blanks aside), and a second annotation changes
// nothing. Through the real programs, the block of the report: one tag, and pix-off takes it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "remover/remover.h"
#include "tests/support/dir_annotation_testing.h"
#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::is_gif_entry;
using annotation_testing::lines_as_read;
using annotation_testing::Picture;
using annotation_testing::size_field;
using annotation_testing::TaggedPicture;
using testing_support::crlf_lines;
using testing_support::read_file;
using testing_support::text_lines;

std::map<std::string, std::string> corpus_dir_files() {
  std::map<std::string, std::string> inputs;
  const auto corpus = testing_support::corpus_dir();
  if (!corpus) return inputs;
  const std::string folder = *corpus + "/dir-files/walnut-cpm/_BBS/PCB/";
  if (!std::filesystem::is_directory(folder)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    inputs[entry.path().filename().string()] = read_file(entry.path().string());
  return inputs;
}

std::string base_name(const std::string& entry) {
  std::string base = annotation_testing::seen(entry).substr(0, 12);
  base.erase(base.find_last_not_of(' ') + 1);
  return base.substr(0, base.size() - 4);
}

// Every entry line with its extension made GIF.
std::string renamed_to_gifs(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::string line : lines_as_read(bytes)) {
    const std::size_t dot = line.substr(0, 12).find('.');
    if (!line.empty() && line[0] != ' ' && line[0] != '|' && dot != std::string::npos &&
        dot + 4 <= line.size() && dot + 4 <= 12)
      line.replace(dot, 4, ".GIF");
    out.push_back(line);
  }
  return crlf_lines(out);
}

// Column-34 lines put in below entries and continuation lines, with the picture's tag, a stale
// one or one of no picture, and after empty lines, where they belong to no block.
class Column34Maker {
 public:
  explicit Column34Maker(std::uint32_t seed) : random_(seed) {}

  std::string made(const std::string& bytes, const std::map<std::string, TaggedPicture>& tags) {
    std::vector<std::string> out;
    std::string block_tag = "[3x4x2]";
    for (const std::string& line : lines_as_read(bytes)) {
      out.push_back(line);
      if (is_gif_entry(line)) {
        auto found = tags.find(base_name(line));
        block_tag = found == tags.end() ? "[1x2x2]" : found->second.tag;
      }
      if (!line.empty() && !chance(25)) continue;
      if (chance(40)) continue;
      const int kind = number(0, 2);
      const std::string tag = kind == 0 ? block_tag : kind == 1 ? "[321x200x16]" : "[9x9x9]";
      out.push_back(blanks(31) + "| " + tag + (chance(20) ? "  " : ""));
    }
    return crlf_lines(out);
  }

 private:
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return number(1, 100) <= percent; }
  std::mt19937 random_;
};

// pix-off in-process over each named DIR file of the board.
void pix_off(const std::vector<std::string>& names) {
  Console console;
  for (const std::string& name : names) ASSERT_TRUE(strip_dir_file(console, name)) << name;
}

std::vector<std::string> trimmed_lines(const std::string& bytes) {
  std::vector<std::string> lines = text_lines(bytes);
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

void annotate_all(Board& board, const std::vector<std::string>& names) {
  for (std::size_t first = 0; first < names.size(); first += 100) {
    std::string list;
    for (std::size_t k = first; k < std::min(names.size(), first + 100); ++k)
      list += names[k] + "\r\n";
    board.write("DIRS.LST", list);
    board.annotate(32);
  }
}

TEST(Column34Lines, PixOffAfterPixtalEqualsPixOffAloneOverTheCorpus) {
  const std::map<std::string, std::string> corpus = corpus_dir_files();
  if (corpus.empty()) GTEST_SKIP() << "no corpus DIR files (../shared is absent)";
  ASSERT_EQ(corpus.size(), 602u);

  // One picture per base name, of the size of the name's first entry, of one of two resolutions.
  std::map<std::string, std::string> renamed;
  std::map<std::string, TaggedPicture> tags;
  std::vector<Picture> pictures;
  for (const auto& [name, bytes] : corpus) {
    renamed[name] = renamed_to_gifs(bytes);
    for (const std::string& line : lines_as_read(renamed[name])) {
      if (!is_gif_entry(line) || tags.count(base_name(line))) continue;
      const std::string size = size_field(line).empty() ? "1" : size_field(line);
      const bool eight_hundred = tags.size() % 2 == 0;
      tags[base_name(line)] = {eight_hundred ? "[800x600x16]" : "[640x480x256]", size};
      pictures.push_back(eight_hundred ? Picture{base_name(line), "800", "600", "16", size}
                                       : Picture{base_name(line), "640", "480", "256", size});
    }
  }
  Column34Maker maker(3434);
  std::map<std::string, std::string> inputs;
  std::size_t column_34_lines = 0;
  for (const auto& [name, bytes] : renamed) {
    inputs[name] = maker.made(bytes, tags);
    for (const std::string& line : lines_as_read(inputs[name]))
      column_34_lines += annotation_testing::is_column_34_line(line) ? 1 : 0;
  }
  EXPECT_GT(column_34_lines, 4000u);

  std::vector<std::string> names;
  for (const auto& [name, bytes] : inputs) names.push_back(name);

  // pix-off alone.
  std::map<std::string, std::string> alone;
  {
    Board board;
    for (const auto& [name, bytes] : inputs) board.write(name, bytes);
    pix_off(names);
    for (const std::string& name : names) alone[name] = board.read(name);
  }

  // pixtal's annotation, then pix-off.
  Board board;
  board.fill_table(pictures);
  for (const auto& [name, bytes] : inputs) board.write(name, bytes);
  annotate_all(board, names);
  std::map<std::string, std::string> once;
  for (const std::string& name : names) {
    once[name] = board.read(name);
    EXPECT_EQ(annotation_testing::check_annotation(inputs.at(name), once[name], tags), "") << name;
  }
  annotate_all(board, names);
  for (const std::string& name : names)
    EXPECT_EQ(board.read(name), once[name]) << name << " changed on the second run";
  pix_off(names);
  for (const std::string& name : names)
    EXPECT_EQ(trimmed_lines(board.read(name)), trimmed_lines(alone[name])) << name;
}

}  // namespace
