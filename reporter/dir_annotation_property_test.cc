// The DIR annotation over many generated DIR files and picture tables (colour codes, long lines,
// stale tags and tag lines, column-34 resolution lines, entries of another size): a second run
// changes nothing, nothing but tags changes, and every block of a picture in the table carries
// exactly its tag.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "reporter/dir_annotation.h"
#include "tests/support/dir_annotation_testing.h"

namespace {

using annotation_testing::blanks;
using annotation_testing::Board;
using annotation_testing::check_annotation;
using annotation_testing::Picture;

// One engine feeds every draw, so a seed fixes the whole run of files, and an added or reordered
// draw changes what the later ones give. names must be filled before line or dir_file is called:
// line picks an index from 0 to names.size() - 1, which is no valid range for an empty list.
class DirFileMaker {
 public:
  explicit DirFileMaker(std::uint32_t seed) : random_(seed) {}

  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return number(1, 100) <= percent; }

  // The letters hold no "|" and no "@", so random text brings in no bar and no colour code by
  // itself. It can hold brackets, digits and blanks, also as its first or last character.
  std::string text(std::size_t length) {
    static const std::string letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.-/()[]x";
    std::string t;
    for (std::size_t k = 0; k < length; ++k)
      t += letters[static_cast<std::size_t>(number(0, static_cast<int>(letters.size()) - 1))];
    return t;
  }

  std::string digits(int most) { return std::to_string(number(1, most)); }

  // The names of the board's pictures, some of them in the table.
  std::vector<std::string> names;

  // A name may have at most 8 characters, or the padding to 12 would cut its ".GIF". The size ends
  // in column 21 and the line is 33 long before the text. A smaller total cuts it short, even
  // inside the name field: 12 characters of a coded "ABCDEFGH.GIF" are "@X0EABCDEFGH", which has
  // lost its ".GIF" and is no entry.
  std::string entry_line(const std::string& name) {
    std::string line = name + ".GIF";
    line.resize(12, ' ');
    line += chance(80) ? "   123456  05-26-90  " : "   654321  05-26-90  ";
    if (chance(10)) line = "@X0E" + line;
    std::size_t total = static_cast<std::size_t>(number(12, 90));
    if (total > line.size()) line += text(total - line.size());
    line.resize(std::min<std::size_t>(line.size(), total));
    return line;
  }

  // The total is drawn from the line's present length upwards, so total - line.size() cannot wrap
  // around. The branch that puts text before the bar can give a line that begins with a letter,
  // which starts an entry of its own in spite of its bar.
  std::string continuation_line() {
    std::string line = chance(80) ? blanks(31) + "| " : (chance(50) ? " " : "");
    if (line.empty()) line = text(static_cast<std::size_t>(number(0, 20))) + "|";
    std::size_t total = static_cast<std::size_t>(number(static_cast<int>(line.size()), 90));
    line += text(total - line.size());
    if (chance(10))
      line.insert(static_cast<std::size_t>(number(0, static_cast<int>(line.size()))), "@X0F");
    return line;
  }

  std::string some_tag() {
    return "[" + digits(chance(20) ? 65535 : 2000) + "x" + digits(2000) + "x" + digits(256) + "]";
  }

  // A line as an earlier run may have left it: 78 characters ending in a tag.
  std::string tagged(std::string line) {
    // Cutting to 77 less the tag's length keeps one blank before the tag: with a tag of 13
    // characters the text ends at 64 at the latest and the tag fills 66 to 78. Colour codes are
    // counted as characters here.
    std::string tag = some_tag();
    if (line.size() + 1 + tag.size() > 78) line.resize(78 - 1 - tag.size());
    line.resize(78 - tag.size(), ' ');
    return line + tag;
  }

  // A separate tag line with its "|" in any column the configuration allows.
  std::string tag_line() {
    std::string tag = some_tag();
    // The bar lands in column 1 to 49. The longest tag made here has 16 characters and leaves 62
    // before it, so the resize only pads and never cuts the bar off.
    std::string line = blanks(static_cast<std::size_t>(number(0, 48))) + "|";
    line.resize(78 - tag.size(), ' ');
    return line + tag;
  }

  std::string line() {
    const std::string& name =
        names[static_cast<std::size_t>(number(0, static_cast<int>(names.size()) - 1))];
    switch (number(0, 15)) {
      case 0:
        return "";
      case 1:
        return blanks(static_cast<std::size_t>(number(1, 10)));
      case 2:
        return "@X0" + std::string(1, "0123456789ABCDEF"[number(0, 15)]) +
               text(static_cast<std::size_t>(number(0, 70)));
      case 3:
        return text(static_cast<std::size_t>(number(1, 78)));
      case 4:
        return "pic.gif     123  05-26-90  lower case";
      case 5:
        return name + ".GIF  12 | holds a bar";
      case 6:
        return tagged(continuation_line());
      case 7:
        return tagged(entry_line(name));
      case 8:
        return "*.GIF FILES:";
      case 9:
        return name + ".ZIP        12  05-26-90  not a picture";
      case 10:
        return tag_line();
      case 11:
        return blanks(31) + "| " + text(static_cast<std::size_t>(number(50, 120)));
      case 12:  // a column-34 resolution line of an earlier tool
        return blanks(31) + "| " + some_tag();
      default:
        return chance(50) ? entry_line(name) : continuation_line();
    }
  }

  std::string dir_file() {
    std::string file;
    const int lines = number(1, 60);
    const bool lf_only = chance(20);
    for (int k = 0; k < lines; ++k) {
      std::string l = line();
      if (chance(10)) l += blanks(static_cast<std::size_t>(number(1, 3)));
      file += l + (lf_only ? "\n" : "\r\n");
    }
    if (chance(20)) file += line();  // no line end at the end
    if (chance(10)) file += "\x1a" + text(20);
    return file;
  }

 private:
  std::mt19937 random_;
};

TEST(AnnotationProperties, HoldOverGeneratedDirFiles) {
  constexpr int kBoards = 25;
  constexpr int kFilesPerBoard = 12;
  for (std::uint32_t seed = 1; seed <= kBoards; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    DirFileMaker maker(seed);
    maker.names = {"PIC", "FLAG", "SUNSET", "A", "ABCDEFGH", "PICTURE1", "OTHER", "MISSING"};
    std::vector<Picture> pictures;
    std::map<std::string, annotation_testing::TaggedPicture> tags;
    for (const std::string& name : maker.names) {
      if (maker.chance(30)) continue;
      Picture p{name, maker.digits(maker.chance(20) ? 65535 : 9999), maker.digits(9999),
                maker.digits(9999)};
      // The expected size 123456 is what entry_line writes about four times in five; its other
      // entries carry 654321, so known names with a wrong size turn up as well.
      tags[name] = {"[" + p.horizontal + "x" + p.vertical + "x" + p.colors + "]", "123456"};
      pictures.push_back(p);
    }
    const int bar_column = maker.number(1, 49);

    Board board;
    std::string list;
    std::vector<std::string> inputs;
    for (int k = 1; k <= kFilesPerBoard; ++k) {
      inputs.push_back(maker.dir_file());
      board.write("DIR" + std::to_string(k), inputs.back());
      list += "DIR" + std::to_string(k) + "\r\n";
    }
    board.write("DIRS.LST", list);
    board.fill_table(pictures);

    board.annotate(bar_column);
    std::vector<std::string> once;
    for (int k = 1; k <= kFilesPerBoard; ++k) {
      const std::string& input = inputs[static_cast<std::size_t>(k - 1)];
      // Stored before the branch below can continue, so that once[k - 1] belongs to DIR k in the
      // second loop too.
      once.push_back(board.read("DIR" + std::to_string(k)));
      bool holds_entry = false;
      for (const std::string& line : annotation_testing::lines_as_read(input))
        holds_entry = holds_entry || annotation_testing::is_gif_entry(line);
      // Up to 44 bytes without a GIF entry count as an empty DIR file, which must come back byte
      // for byte, with its trailing blanks and LF line ends.
      if (input.size() <= 44 && !holds_entry) {
        EXPECT_EQ(once.back(), input);
        continue;
      }
      EXPECT_EQ(check_annotation(input, once.back(), tags), "") << "DIR" << k << ":\n" << input;
    }
    // Same table and same bar column, but the input is now the first run's output.
    board.annotate(bar_column);
    for (int k = 1; k <= kFilesPerBoard; ++k) {
      EXPECT_EQ(board.read("DIR" + std::to_string(k)), once[static_cast<std::size_t>(k - 1)])
          << "DIR" << k << " changed on the second run";
    }
  }
}

}  // namespace
