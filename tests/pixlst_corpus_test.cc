// pixlst over the GIF files of the shared corpus: every file's line against the header fields
// that the corpus lists for it (gif/HEADERS.tsv), and the mark of every GIF that does not end with
// its trailer (the corpus holds 184 whole GIFs; the others are cut or damaged).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

struct CorpusGif {
  std::string file;
  long bytes = 0;
  std::string signature;  // the six header bytes, as far as the file has them
  unsigned width = 0;
  unsigned height = 0;
  int color_res = 0;       // 1 to 8
  int gct_size_field = 0;  // 0 to 7
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The table writes bytes that are not printable as \xHH.
std::string unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Whether the whole file, after its 13 header bytes, ends with the trailer 0x3B before any
// padding of Ctrl-Z or NUL bytes.
bool ends_with_trailer(const std::string& path) {
  const std::string bytes = testing_support::read_file(path);
  const std::size_t last = bytes.find_last_not_of(std::string("\x1A\0", 2));
  return last != std::string::npos && last >= 13 && bytes[last] == '\x3B';
}

std::vector<CorpusGif> read_headers_table(const std::string& path) {
  std::vector<CorpusGif> gifs;
  std::istringstream table(testing_support::read_file(path));
  std::string line;
  std::getline(table, line);  // column names
  while (std::getline(table, line)) {
    std::vector<std::string> f = split_tabs(line);
    if (f.size() < 9) continue;
    CorpusGif gif;
    gif.file = f[0];
    gif.bytes = std::stol(f[1]);
    if (gif.bytes >= 13) {
      gif.signature = unescape(f[2]);
      gif.width = static_cast<unsigned>(std::stoul(f[3]));
      gif.height = static_cast<unsigned>(std::stoul(f[4]));
      gif.color_res = std::stoi(f[6]);
      gif.gct_size_field = std::stoi(f[8]);
    }
    gifs.push_back(gif);
  }
  return gifs;
}

TEST(PixlstCorpusTest, EveryCorpusGifListedWithItsHeaderFields) {
  std::optional<std::string> corpus = testing_support::corpus_dir();
  if (!corpus) GTEST_SKIP() << "the shared corpus is not here";
  const std::string gif_dir = *corpus + "/gif";
  if (!std::filesystem::exists(gif_dir + "/HEADERS.tsv")) GTEST_SKIP() << "no gif/HEADERS.tsv";
  std::vector<CorpusGif> gifs = read_headers_table(gif_dir + "/HEADERS.tsv");
  ASSERT_FALSE(gifs.empty());

  // Copied under 8.3 names so that one wildcard template lists them all.
  ScratchDir scratch;
  std::map<std::string, const CorpusGif*> by_name;
  for (const CorpusGif& gif : gifs) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04zu.GIF", by_name.size() + 1);
    std::filesystem::copy_file(gif_dir + "/" + gif.file, scratch.at(name));
    by_name[name] = &gif;
  }
  testing_support::RunResult result =
      testing_support::run(testing_support::executable("pixlst"), {"*.GIF"}, scratch.path());
  ASSERT_EQ(result.status, 0);

  std::istringstream output(result.output);
  std::string line;
  std::getline(output, line);
  std::getline(output, line);
  std::size_t seen = 0;
  std::size_t whole = 0;
  while (std::getline(output, line) && line != "\r") {
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    std::string name = line.substr(0, line.find(' '));
    ASSERT_TRUE(by_name.count(name)) << line;
    const CorpusGif& gif = *by_name[name];
    SCOPED_TRACE(gif.file);
    ++seen;
    if (gif.bytes < 13 || gif.signature.compare(0, 3, "GIF") != 0) {
      EXPECT_EQ(line.substr(14), "-not a gif file");
      continue;
    }
    std::string version = gif.signature.substr(3, 3);
    version = version.substr(0, version.find('\0'));
    // Control bytes of the version are shown as question marks.
    for (char& c : version)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    EXPECT_EQ(line.substr(14, 3), std::string(3 - version.size(), ' ') + version);
    unsigned width = 0, height = 0;
    int colors = 0;
    long palette = 0, size = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + 17, " %u x %u x %d %ld %ld", &width, &height, &colors,
                          &palette, &size),
              5)
        << line;
    EXPECT_EQ(width, gif.width);
    EXPECT_EQ(height, gif.height);
    EXPECT_EQ(colors, 1 << (gif.gct_size_field + 1));
    EXPECT_EQ(palette, 1L << (3 * gif.color_res));
    EXPECT_EQ(size, gif.bytes);
    // A whole GIF's line ends with its time (HH:MM:SS), as it always did; one cut short is marked.
    constexpr std::string_view kMark = "  -cut short";
    if (ends_with_trailer(gif_dir + "/" + gif.file)) {
      ++whole;
      ASSERT_GT(line.size(), 8u);
      EXPECT_EQ(line.substr(line.size() - 9, 1), " ") << line;
      EXPECT_EQ(line[line.size() - 3], ':') << line;
      EXPECT_EQ(line[line.size() - 6], ':') << line;
    } else {
      EXPECT_TRUE(line.ends_with(kMark)) << line;
      EXPECT_EQ(line[line.size() - kMark.size() - 3], ':') << line;
    }
  }
  EXPECT_EQ(seen, gifs.size());
  EXPECT_EQ(whole, 184u);
  std::getline(output, line);
  EXPECT_EQ(line, std::to_string(gifs.size()) + " files listed.\r");
}

}  // namespace
