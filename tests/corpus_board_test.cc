// A board made of the corpus's 602 real DIR files, each given GIF entries for pictures on the
// board (short descriptions, descriptions that fill the line or run past it, a "|" in the first
// line, continuation lines, colour codes), run through the real pixtal and pix-off: every entry
// carries exactly its own tag, a second run touches no file, a picture replaced by one of another
// resolution leaves one tag, the current one, and pix-off then gives back every DIR file as it
// was but for trailing blanks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::text_lines;
using testing_support::write_file;

std::string trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

struct BoardPicture {
  std::string name;  // base name
  int width, height, colours;
  std::uint64_t size;
  std::string tag() const {
    return "[" + std::to_string(width) + "x" + std::to_string(height) + "x" +
           std::to_string(colours) + "]";
  }
};

// Makes the entries that the board's DIR files are given.
class EntryMaker {
 public:
  explicit EntryMaker(std::uint32_t seed) : random_(seed) {}

  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string text(std::size_t length) {
    static const std::string words[] = {"sunset", "over", "the", "sea", "a",   "walnut", "tree",
                                        "VGA",    "scan", "of",  "an",  "old", "map",    "night"};
    std::string t;
    while (t.size() < length) t += (t.empty() ? "" : " ") + words[number(0, 13)];
    t.resize(length);
    if (!t.empty() && t.back() == ' ') t.back() = 'x';
    return t;
  }

  // The description block of a picture's entry.
  std::vector<std::string> block(const BoardPicture& p) {
    std::string entry = p.name + ".GIF";
    entry.resize(12, ' ');
    std::string size = std::to_string(p.size);
    entry += std::string(9 - size.size(), ' ') + size + "  05-26-90  ";
    std::vector<std::string> lines;
    switch (number(0, 7)) {
      case 0:  // a short description
        lines = {entry + text(static_cast<std::size_t>(number(0, 30)))};
        break;
      case 1:  // one that fills the line, or runs past it
        lines = {entry + text(static_cast<std::size_t>(number(44, 70)))};
        break;
      case 2:  // a "|" in the first line
        lines = {entry + "3,318 01/02/93 | " + text(static_cast<std::size_t>(number(5, 40)))};
        break;
      case 3:  // continuation lines, the last of any length
        lines = {entry + text(20), std::string(31, ' ') + "| " + text(30),
                 std::string(31, ' ') + "| " + text(static_cast<std::size_t>(number(1, 60)))};
        break;
      case 4:  // colour codes before the entry and in its description
        lines = {"@X0E" + entry + "@X0F" + text(static_cast<std::size_t>(number(10, 46))) +
                 (number(0, 1) ? "@X07" : " @X07")};
        break;
      case 5:  // a continuation line that begins with a "|"
        lines = {entry + text(30), "| " + text(static_cast<std::size_t>(number(10, 70)))};
        break;
      case 6:  // a last line of a bar alone
        lines = {entry + text(30), std::string(31, ' ') + "|"};
        break;
      default:  // trailing blanks
        lines = {entry + text(static_cast<std::size_t>(number(30, 46))) + "      "};
        break;
    }
    return lines;
  }

 private:
  std::mt19937 random_;
};

struct Identity {
  ino_t inode;
  timespec modified;
  bool operator==(const Identity& o) const {
    return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

Identity identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim};
}

// Writes the picture: its GIF header and trailer, the rest of its size left sparse.
void write_picture(const ScratchDir& board, const BoardPicture& p) {
  const std::string path = board.at("PICS/" + p.name + ".GIF");
  testing_support::write_sparse_gif(
      path,
      gif_bytes(static_cast<std::uint16_t>(p.width), static_cast<std::uint16_t>(p.height),
                packed_for_colours(p.colours), 13),
      p.size);
}

class CorpusBoard : public testing::Test {
 protected:
  void SetUp() override {
    const auto corpus = testing_support::corpus_dir();
    if (!corpus) GTEST_SKIP() << "no corpus folder";
    const std::string folder = *corpus + "/dir-files/walnut-cpm/_BBS/PCB/";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no DIR files in " << folder;
    for (const auto& entry : fs::directory_iterator(folder))
      names_.push_back(entry.path().filename().string());
    std::sort(names_.begin(), names_.end());
    ASSERT_EQ(names_.size(), 602u);

    board_.make_dir("PICS");
    board_.write("PIXTAL.CFG",
                 crlf_lines({"PIXTALO.CFG", "Pictures", "0", "32", "Sub", "IBM", "ANSI", "PICS"}));
    EntryMaker maker(1994);
    const int colours[] = {2, 16, 256};
    for (std::size_t f = 0; f < names_.size(); ++f) {
      // Two or three pictures per DIR file, their entries put before entry lines of the file.
      std::vector<std::string> lines = text_lines(read_file(folder + names_[f]));
      const int count = maker.number(2, 3);
      for (int j = 0; j < count; ++j) {
        BoardPicture p;
        p.name = "G" + std::to_string(f) + "X" + std::to_string(j);
        // Every tag differs; one in five pictures is wider than 9999.
        p.width = static_cast<int>(pictures_.size()) + (j == 1 && f % 2 == 0 ? 10000 : 100);
        p.height = maker.number(1, 1200);
        p.colours = colours[maker.number(0, 2)];
        p.size = static_cast<std::uint64_t>(maker.number(600, 900000));
        write_picture(board_, p);
        std::size_t at = static_cast<std::size_t>(maker.number(0, static_cast<int>(lines.size())));
        while (at < lines.size() &&
               (lines[at].empty() || lines[at][0] == ' ' || lines[at][0] == '|'))
          ++at;
        std::vector<std::string> block = maker.block(p);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
        pictures_.push_back(p);
        dir_of_.push_back(f);
      }
      if (f % 5 == 0) lines.insert(lines.begin(), "@X1F===== Pictures of area " + names_[f]);
      inputs_.push_back(crlf_lines(lines));
      board_.write(names_[f], inputs_.back());
    }
  }

  // pixtal over every DIR file, in lists of at most 100 names.
  void pixtal() {
    for (std::size_t first = 0; first < names_.size(); first += 100) {
      std::vector<std::string> list(
          names_.begin() + static_cast<std::ptrdiff_t>(first),
          names_.begin() + static_cast<std::ptrdiff_t>(std::min(names_.size(), first + 100)));
      board_.write("PIXTALO.CFG", crlf_lines(list));
      RunResult run =
          testing_support::run(executable("pixtal"), {"PIXTAL.CFG"}, board_.path(), {}, {"TZ=UTC"});
      ASSERT_EQ(run.status, 0) << run.output << run.errors;
    }
  }

  // Each picture's tag stands once, in its own entry's block; no other tag of the layout is there.
  void expect_each_entry_carries_its_own_tag() {
    std::vector<std::map<std::string, std::size_t>> tags_in(names_.size());
    for (std::size_t k = 0; k < pictures_.size(); ++k) tags_in[dir_of_[k]][pictures_[k].tag()] = k;
    for (std::size_t f = 0; f < names_.size(); ++f) {
      const std::vector<std::string> lines = text_lines(board_.read(names_[f]));
      std::string owner;  // the entry whose block the line is in
      std::map<std::string, int> seen;
      for (const std::string& line : lines) {
        std::string visible = line;
        for (std::size_t c; (c = visible.find("@X")) != std::string::npos;) visible.erase(c, 4);
        if (!visible.empty() && visible[0] != ' ' && visible[0] != '|')
          owner = visible.substr(0, visible.find('.'));
        const std::size_t open = visible.rfind('[');
        if (visible.size() != 78 || open == std::string::npos || visible.back() != ']') continue;
        const std::string tag = visible.substr(open);
        if (tag.find_first_not_of("[0123456789x]") != std::string::npos) continue;
        auto found = tags_in[f].find(tag);
        ASSERT_NE(found, tags_in[f].end()) << names_[f] << ": a tag of no picture: " << line;
        EXPECT_EQ(pictures_[found->second].name, owner) << names_[f] << ": " << line;
        ++seen[tag];
        ++(visible.find_first_not_of(" |") == open ? tag_lines_ : appended_);
      }
      for (const auto& [tag, k] : tags_in[f])
        EXPECT_EQ(seen[tag], 1) << names_[f] << ": " << pictures_[k].name << " " << tag;
    }
  }

  ScratchDir board_;
  std::vector<std::string> names_;
  std::vector<std::string> inputs_;
  std::vector<BoardPicture> pictures_;
  std::vector<std::size_t> dir_of_;  // the DIR file of each picture's entry
  int tag_lines_ = 0;
  int appended_ = 0;
};

TEST_F(CorpusBoard, PixtalTagsEveryEntryOnceAndPixOffGivesTheFilesBack) {
  pixtal();
  expect_each_entry_carries_its_own_tag();
  EXPECT_GT(tag_lines_, 300);
  EXPECT_GT(appended_, 500);
  std::printf("%zu pictures: %d tags appended, %d on tag lines\n", pictures_.size(), appended_,
              tag_lines_);

  std::vector<Identity> before;
  std::vector<std::string> once;
  for (const std::string& name : names_) {
    before.push_back(identity(board_.at(name)));
    once.push_back(board_.read(name));
  }
  pixtal();
  for (std::size_t f = 0; f < names_.size(); ++f) {
    EXPECT_EQ(board_.read(names_[f]), once[f]) << names_[f] << " changed on the second run";
    EXPECT_TRUE(identity(board_.at(names_[f])) == before[f])
        << names_[f] << " was rewritten on the second run";
  }

  // A third of the pictures replaced by ones of another resolution, of the same file size.
  for (std::size_t k = 0; k < pictures_.size(); k += 3) {
    pictures_[k].height = pictures_[k].height == 1300 ? 1301 : 1300;
    write_picture(board_, pictures_[k]);
  }
  pixtal();
  expect_each_entry_carries_its_own_tag();

  std::string list;
  for (const std::string& name : names_) list += name + "\r\n";
  board_.write("PIXTALO.CFG", list);
  RunResult run = testing_support::run(executable("pix-off"), {"PIXTALO.CFG"}, board_.path(), "yy");
  ASSERT_EQ(run.status, 0) << run.errors;
  for (std::size_t f = 0; f < names_.size(); ++f) {
    std::vector<std::string> expected = text_lines(inputs_[f]);
    for (std::string& line : expected) line = trimmed(line);
    std::vector<std::string> got = text_lines(board_.read(names_[f]));
    for (std::string& line : got) line = trimmed(line);
    EXPECT_EQ(got, expected) << names_[f] << " is not as it was before pixtal";
  }
}

}  // namespace
