// The DIR annotation over the 602 real DIR files of a PCBoard CD listing: only the tags of their
// GIF entries are added (and trailing blanks dropped), a second run changes nothing, and the one
// file with a 79-character line stops the run as a fault and stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/fault.h"
#include "reporter/dir_annotation.h"
#include "reporter/dir_annotation_testing.h"
#include "tests/support/scratch.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::check_annotation;
using annotation_testing::lines_as_read;
using annotation_testing::Picture;
using testing_support::read_file;

constexpr int kBarColumn = 32;

TEST(AnnotationCorpus, RealDirFilesGetOnlyTheirTags) {
  const auto corpus = testing_support::corpus_dir();
  if (!corpus) GTEST_SKIP() << "no corpus folder";
  const std::string folder = *corpus + "/dir-files/walnut-cpm/_BBS/PCB/";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no DIR files in " << folder;

  std::map<std::string, std::string> inputs;  // name -> bytes
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    inputs[entry.path().filename().string()] = read_file(entry.path().string());
  ASSERT_EQ(inputs.size(), 602u);

  // The table: every GIF entry of the corpus, the names of some other entries (never GIF entry
  // lines, so never tagged) and names found nowhere.
  std::mt19937 random(1994);
  std::vector<Picture> pictures = {{"C64RS232", "320", "200", "16"}, {"FLAG", "640", "480", "256"}};
  std::set<std::string> gif_entries;
  std::vector<std::string> other_entries;
  std::vector<std::string> too_long;  // files with a line the work file cannot hold
  for (const auto& [name, bytes] : inputs) {
    for (const std::string& line : lines_as_read(bytes)) {
      if (line.size() > 78 && (too_long.empty() || too_long.back() != name))
        too_long.push_back(name);
      if (is_gif_entry_line(line))
        gif_entries.insert(line.substr(0, line.find(".GIF")));
      else if (line.size() > 12 && line[0] != ' ' && line.find('.') < 9)
        other_entries.push_back(line.substr(0, line.find('.')));
    }
  }
  EXPECT_EQ(gif_entries, (std::set<std::string>{"C64RS232", "FLAG"}));
  ASSERT_EQ(too_long, std::vector<std::string>{"DIR11"});
  std::shuffle(other_entries.begin(), other_entries.end(), random);
  other_entries.resize(50);
  for (const std::string& name : other_entries) pictures.push_back({name, "800", "600", "16"});
  for (int k = 0; k < 20; ++k)
    pictures.push_back({"RND" + std::to_string(k), "1024", "768", "256"});
  std::map<std::string, std::string> tags = {{"C64RS232", "[320x200x16]"},
                                             {"FLAG", "[640x480x256]"}};

  Board board;
  board.fill_table(pictures);
  for (const auto& [name, bytes] : inputs) board.write(name, bytes);

  // The files in lists of at most 100 names; DIR11 alone, since its fault ends the run.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : inputs) {
    if (name != "DIR11") names.push_back(name);
  }
  auto annotate_all = [&] {
    for (std::size_t first = 0; first < names.size(); first += 100) {
      std::string list;
      for (std::size_t k = first; k < std::min(names.size(), first + 100); ++k)
        list += names[k] + "\r\n";
      board.write("DIRS.LST", list);
      board.annotate(kBarColumn);
    }
  };
  annotate_all();
  std::map<std::string, std::string> once;
  for (const std::string& name : names) once[name] = board.read(name);
  annotate_all();
  for (const std::string& name : names) {
    const std::string output = board.read(name);
    EXPECT_EQ(output, once[name]) << name << " changed on the second run";
    EXPECT_EQ(check_annotation(inputs[name], output, tags, kBarColumn), "") << name;
    // Every corpus line ends in CR LF, so a file without trailing blanks or tags stays.
    const bool has_trailing_blanks = inputs[name].find(" \r\n") != std::string::npos;
    if (!has_trailing_blanks && name != "DIR195") EXPECT_EQ(output, inputs[name]) << name;
  }
  const std::string dir195 = board.read("DIR195");
  EXPECT_NE(dir195.find("\r\nC64RS232.GIF     1837  03-25-93" + blanks(35) + "[320x200x16]\r\n"),
            std::string::npos);
  EXPECT_NE(dir195.find("\r\nFLAG.GIF        46494  10-03-92" + blanks(34) + "[640x480x256]\r\n"),
            std::string::npos);

  board.write("DIRS.LST", "DIR11\r\n");
  try {
    board.annotate(kBarColumn);
    ADD_FAILURE() << "DIR11 has a line of 79 characters";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "DIR file DIR11, line 19: line longer than 78 characters (79)");
  }
  EXPECT_EQ(board.read("DIR11"), inputs["DIR11"]);
}

}  // namespace
