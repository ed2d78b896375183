// The DIR annotation over the 602 real DIR files of a PCBoard CD listing: as they stand, each
// comes out as its expected bytes (trailing blanks dropped, its two GIF entries tagged); with every
// entry renamed to a GIF, every entry of a picture in the table carries exactly its own tag,
// entries of another size none; a second run changes nothing, and a changed picture leaves one
// tag, the current one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "reporter/dir_annotation.h"
#include "tests/support/dir_annotation_testing.h"
#include "tests/support/scratch.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::check_annotation;
using annotation_testing::is_gif_entry;
using annotation_testing::lines_as_read;
using annotation_testing::Picture;
using annotation_testing::size_field;
using annotation_testing::TaggedPicture;
using testing_support::read_file;

constexpr int kBarColumn = 32;

// name -> bytes of the corpus's DIR files, or nothing when the corpus is absent.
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

// Annotates the files of the board in lists of at most 100 names.
void annotate_all(Board& board, const std::vector<std::string>& names) {
  for (std::size_t first = 0; first < names.size(); first += 100) {
    std::string list;
    for (std::size_t k = first; k < std::min(names.size(), first + 100); ++k)
      list += names[k] + "\r\n";
    board.write("DIRS.LST", list);
    board.annotate(kBarColumn);
  }
}

// The bytes with the blanks before each CR LF taken out.
std::string without_blanks_before_line_ends(std::string_view bytes) {
  std::string out;
  for (std::size_t end; (end = bytes.find("\r\n")) != std::string_view::npos;) {
    const std::string_view line = bytes.substr(0, end);
    out.append(line.substr(0, line.find_last_not_of(' ') + 1)).append("\r\n");
    bytes.remove_prefix(end + 2);
  }
  return out.append(bytes);
}

struct Identity {
  ino_t inode;
  timespec modified;
};

Identity identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim};
}

bool same(const Identity& a, const Identity& b) {
  return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

// Every DIR file as the first run left it: a second run must not touch it.
void expect_second_run_changes_nothing(Board& board, const std::vector<std::string>& names) {
  std::map<std::string, std::string> once;
  std::map<std::string, Identity> identities;
  for (const std::string& name : names) {
    once[name] = board.read(name);
    identities[name] = identity(board.scratch.at(name));
  }
  annotate_all(board, names);
  for (const std::string& name : names) {
    EXPECT_EQ(board.read(name), once[name]) << name << " changed on the second run";
    EXPECT_TRUE(same(identity(board.scratch.at(name)), identities[name]))
        << name << " was rewritten on the second run";
  }
}

TEST(AnnotationCorpus, RealDirFilesGetOnlyTheirTags) {
  const std::map<std::string, std::string> inputs = corpus_dir_files();
  if (inputs.empty()) GTEST_SKIP() << "no corpus DIR files";
  ASSERT_EQ(inputs.size(), 602u);

  // The table: every GIF entry of the corpus, the names of some other entries (never GIF entry
  // lines, so never tagged) and names found nowhere.
  std::mt19937 random(1994);
  std::vector<Picture> pictures = {{"C64RS232", "320", "200", "16", "1837"},
                                   {"FLAG", "640", "480", "256", "46494"}};
  std::set<std::string> gif_entries;
  std::vector<std::string> other_entries;
  std::set<std::string> long_lines;  // files with a line of more than 78 characters
  for (const auto& [name, bytes] : inputs) {
    for (const std::string& line : lines_as_read(bytes)) {
      if (line.size() > 78) long_lines.insert(name);
      if (is_gif_entry(line))
        gif_entries.insert(line.substr(0, line.find(".GIF")));
      else if (line.size() > 12 && line[0] != ' ' && line.find('.') < 9)
        other_entries.push_back(line.substr(0, line.find('.')));
    }
  }
  EXPECT_EQ(gif_entries, (std::set<std::string>{"C64RS232", "FLAG"}));
  EXPECT_EQ(long_lines, std::set<std::string>{"DIR11"});
  std::shuffle(other_entries.begin(), other_entries.end(), random);
  other_entries.resize(50);
  for (const std::string& name : other_entries) pictures.push_back({name, "800", "600", "16"});
  for (int k = 0; k < 20; ++k)
    pictures.push_back({"RND" + std::to_string(k), "1024", "768", "256"});

  Board board;
  board.fill_table(pictures);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : inputs) {
    board.write(name, bytes);
    names.push_back(name);
  }
  annotate_all(board, names);
  // Every corpus line ends in CR LF: a file whose tags do not change keeps its bytes, trailing
  // blanks included; DIR195, whose two GIF entries get tagged, comes out without them.
  for (const std::string& name : names) {
    std::string expected = inputs.at(name);
    if (name == "DIR195") {
      expected = without_blanks_before_line_ends(expected);
      for (const auto& [entry, tagged] :
           {std::pair{"C64RS232.GIF     1837  03-25-93\r\n",
                      "C64RS232.GIF     1837  03-25-93" + blanks(35) + "[320x200x16]\r\n"},
            std::pair{"FLAG.GIF        46494  10-03-92\r\n",
                      "FLAG.GIF        46494  10-03-92" + blanks(34) + "[640x480x256]\r\n"}}) {
        const std::size_t at = expected.find(std::string("\r\n") + entry);
        ASSERT_NE(at, std::string::npos) << entry;
        expected.replace(at + 2, std::string(entry).size(), tagged);
      }
    }
    EXPECT_EQ(board.read(name), expected) << name;
  }
  expect_second_run_changes_nothing(board, names);
}

// Every entry line (first character neither a blank nor a "|", a dot in the name field) with
// its extension made GIF.
std::string renamed_to_gifs(const std::string& bytes) {
  std::string out;
  for (const std::string& line : lines_as_read(bytes)) {
    std::string renamed = line;
    const std::size_t dot = renamed.substr(0, 12).find('.');
    if (!renamed.empty() && renamed[0] != ' ' && renamed[0] != '|' && dot != std::string::npos &&
        dot + 4 <= renamed.size() && dot + 4 <= 12)
      renamed.replace(dot, 4, ".GIF");
    out += renamed + "\r\n";
  }
  return out;
}

TEST(AnnotationCorpus, EntriesRenamedToGifsCarryExactlyTheirOwnTags) {
  const std::map<std::string, std::string> corpus = corpus_dir_files();
  if (corpus.empty()) GTEST_SKIP() << "no corpus DIR files";
  ASSERT_EQ(corpus.size(), 602u);

  // One picture per name, of the size of the name's first entry: entries of the same name with
  // another size are other files and must get no tag.
  std::map<std::string, std::string> inputs;
  std::map<std::string, TaggedPicture> tags;
  std::vector<Picture> pictures;
  std::mt19937 random(1993);
  std::vector<std::vector<std::string>> resolutions = {
      {"640", "480", "256"}, {"320", "200", "16"},     {"1024", "768", "256"},
      {"1", "1", "2"},       {"9999", "9999", "256"},  {"800", "600", "16"},
      {"10000", "4", "4"},   {"65535", "65535", "256"}};
  std::size_t entries = 0;
  std::size_t entries_of_other_sizes = 0;
  for (const auto& [name, bytes] : corpus) {
    inputs[name] = renamed_to_gifs(bytes);
    for (const std::string& line : lines_as_read(inputs[name])) {
      if (!is_gif_entry(line)) continue;
      ++entries;
      std::string base = line.substr(0, 12);
      base.erase(base.find_last_not_of(' ') + 1);
      base.resize(base.size() - 4);
      const std::string size = size_field(line);
      auto found = tags.find(base);
      if (found != tags.end()) {
        if (!size.empty() && size != found->second.filesize) ++entries_of_other_sizes;
        continue;
      }
      const auto& r = resolutions[random() % resolutions.size()];
      pictures.push_back({base, r[0], r[1], r[2], size.empty() ? "1" : size});
      tags[base] = {"[" + r[0] + "x" + r[1] + "x" + r[2] + "]", size.empty() ? "1" : size};
    }
  }
  EXPECT_GT(entries, 19000u);
  EXPECT_GT(entries_of_other_sizes, 1000u);

  Board board;
  board.fill_table(pictures);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : inputs) {
    board.write(name, bytes);
    names.push_back(name);
  }
  annotate_all(board, names);
  for (const std::string& name : names)
    EXPECT_EQ(check_annotation(inputs.at(name), board.read(name), tags), "") << name;
  expect_second_run_changes_nothing(board, names);

  // Every picture of a third of the names changes its resolution: each of its entries then
  // carries the new tag alone.
  std::map<std::string, std::string> annotated;
  for (const std::string& name : names) annotated[name] = board.read(name);
  std::vector<Picture> changed = pictures;
  for (std::size_t k = 0; k < changed.size(); k += 3) {
    changed[k].horizontal = changed[k].horizontal == "321" ? "322" : "321";
    tags[changed[k].name].tag =
        "[" + changed[k].horizontal + "x" + changed[k].vertical + "x" + changed[k].colors + "]";
  }
  std::filesystem::remove(board.scratch.at("PIXTAL.$$2"));
  board.fill_table(changed);
  annotate_all(board, names);
  for (const std::string& name : names)
    EXPECT_EQ(check_annotation(annotated[name], board.read(name), tags), "") << name;
  expect_second_run_changes_nothing(board, names);
}

}  // namespace
