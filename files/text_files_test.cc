// The line reader, the buffered writer and the record file on real files.
#include "files/text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "process/fault.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;
using Lines = std::vector<std::string>;

Lines read_lines(const std::string& name, bool stop_at_ctrl_z) {
  LineReader reader;
  EXPECT_TRUE(reader.open(name, stop_at_ctrl_z)) << name;
  Lines lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

// The message of the Fault that `action` raises, or a note that it raised none.
template <typename Action>
std::string fault_of(Action action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

TEST(LineReader, SplitsLinesAtLineFeeds) {
  struct Case {
    std::string bytes;
    bool stop_at_ctrl_z;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", false, {"a", "b"}},
      {"a\nb\n", false, {"a", "b"}},
      {"a\r\nb", false, {"a", "b"}},  // the last line lacks its line end
      {"a\r", false, {"a"}},          // the rest of a CR LF at the very end
      {"", false, {}},
      {"\r\n", false, {""}},
      {"\n\n", false, {"", ""}},
      {"a\rb\r\n", false, {"a\rb"}},  // a CR inside a line stays
      {"a\r\r\n", false, {"a\r"}},
      {"  text  \r\n", false, {"  text  "}},
      {"\x80\xB0\xFF\x01\r\n", false, {"\x80\xB0\xFF\x01"}},
      {std::string("a\0b\r\n", 5), false, {std::string("a\0b", 3)}},
      {"a\r\n\x1A"
       "junk\r\n",
       true,
       {"a"}},
      {"a\r\n\x1A"
       "junk\r\n",
       false,
       {"a",
        "\x1A"
        "junk"}},
      {"ab\x1A"
       "cd\r\n",
       true,
       {"ab"}},
      {"\x1A", true, {}},
      {"a\r\nb\r\n\x1A", true, {"a", "b"}},
  };
  ScratchDir scratch;
  for (const Case& c : cases) {
    scratch.write("T.TXT", c.bytes);
    EXPECT_EQ(read_lines(scratch.at("T.TXT"), c.stop_at_ctrl_z), c.lines) << c.bytes;
  }
}

// The lines of a file as pieces: each line the pieces it came in, joined, and the longest piece.
struct Pieces {
  Lines lines;
  std::size_t longest = 0;
};
Pieces read_pieces(const std::string& name) {
  LineReader reader;
  EXPECT_TRUE(reader.open(name));
  Pieces pieces;
  std::string piece, line;
  bool line_ends = true;
  while (reader.read_piece(piece, line_ends)) {
    pieces.longest = std::max(pieces.longest, piece.size());
    line += piece;
    if (!line_ends) continue;
    pieces.lines.push_back(line);
    line.clear();
  }
  return pieces;
}

TEST(LineReader, KeepsLinesWholeAcrossItsBufferAndGivesLongerOnesInPieces) {
  ScratchDir scratch;
  // A CR LF split at every likely buffer edge, and lines longer than any buffer: up to 65536
  // bytes a line comes whole; a longer one comes in pieces of at most 65536 bytes (read_line
  // stops on it as a fault), a CR of a CR LF never cut from its LF.
  for (std::size_t length : {65535u, 65536u, 65537u, 65538u, 262143u, 262144u, 262145u, 1000000u}) {
    for (const char* end : {"\r\n", "\n", "\r\r\n", ""}) {
      SCOPED_TRACE(std::to_string(length) + " bytes, then " + std::to_string(strlen(end)));
      std::string first(length, 'x');
      first[length - 1] = '\r';  // a CR inside the line, at its end
      const std::string rest = std::string(end).empty() ? "" : "second\r\n";
      scratch.write("LONG.TXT", first + end + rest);
      std::string expected = first;
      if (std::string(end) == "\r\r\n") expected += '\r';
      // The line's own CR then LF is a CR LF; a lone CR at the very end is what is left of one.
      if (std::string(end) == "\n" || std::string(end).empty()) expected.pop_back();
      const Lines lines = rest.empty() ? Lines{expected} : Lines{expected, "second"};
      const Pieces pieces = read_pieces(scratch.at("LONG.TXT"));
      EXPECT_EQ(pieces.lines, lines);
      EXPECT_LE(pieces.longest, LineReader::kLongestLine);
      if (expected.size() <= LineReader::kLongestLine) {
        EXPECT_EQ(read_lines(scratch.at("LONG.TXT"), false), lines);
      } else {
        LineReader reader;
        ASSERT_TRUE(reader.open(scratch.at("LONG.TXT")));
        std::string line;
        try {
          reader.read_line(line);
          ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
          EXPECT_EQ(std::string(fault.what()),
                    scratch.at("LONG.TXT") + ", line 1: a line longer than 65536 bytes");
        }
      }
    }
  }
  std::string many;
  for (int i = 1; i <= 100000; ++i) many += "line " + std::to_string(i) + "\r\n";
  scratch.write("MANY.TXT", many);
  LineReader reader;
  ASSERT_TRUE(reader.open(scratch.at("MANY.TXT")));
  std::string line;
  for (int i = 1; i <= 100000; ++i) {
    ASSERT_FALSE(reader.at_end());
    ASSERT_TRUE(reader.read_line(line));
    ASSERT_EQ(line, "line " + std::to_string(i));
    ASSERT_EQ(reader.line_number(), i);
  }
  EXPECT_TRUE(reader.at_end());
  EXPECT_FALSE(reader.read_line(line));
}

TEST(LineReader, OpensThroughNameResolution) {
  ScratchDir scratch;
  scratch.write("board/pixtal.cfg", "TITLE\r\n");
  LineReader reader;
  ASSERT_TRUE(reader.open(scratch.path() + "\\BOARD\\PIXTAL.CFG"));
  EXPECT_EQ(reader.name(), scratch.path() + "\\BOARD\\PIXTAL.CFG");
  std::string line;
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "TITLE");
  EXPECT_EQ(reader.line_number(), 1);
}

TEST(LineReader, ReportsFilesItCannotOpenOrRead) {
  ScratchDir scratch;
  LineReader reader;
  errno = 0;
  EXPECT_FALSE(reader.open(scratch.at("NONE.CFG")));
  EXPECT_EQ(errno, ENOENT);
  std::string missing = scratch.at("NONE.CFG");
  EXPECT_EQ(fault_of([&] { reader.open_or_fault(missing); }),
            "cannot open " + missing + ": No such file or directory");

  scratch.make_dir("FOLDER");
  ASSERT_TRUE(reader.open(scratch.at("FOLDER")));
  std::string line;
  EXPECT_EQ(fault_of([&] { reader.read_line(line); }),
            "cannot read " + scratch.at("FOLDER") + ": Is a directory");
}

TEST(FileWriter, CreatesAppendsAndEndsLinesInCrLf) {
  ScratchDir scratch;
  scratch.write("pixtal", "an old report that is longer\r\n");
  {
    FileWriter writer;
    writer.open(scratch.path() + "/PIXTAL");  // the existing file, not a second one
    writer.write_line("first");
    writer.write("a");
    writer.write("b");
    writer.write_line("");
    writer.close();
    EXPECT_FALSE(writer.is_open());
  }
  EXPECT_EQ(scratch.read("pixtal"), "first\r\nab\r\n");
  EXPECT_FALSE(scratch.exists("PIXTAL"));
  {
    FileWriter writer;
    writer.open(scratch.path() + "/PIXTAL", FileWriter::Mode::append);
    writer.write_line("more");
  }  // the destructor closes and flushes
  EXPECT_EQ(scratch.read("pixtal"), "first\r\nab\r\nmore\r\n");
  {
    FileWriter writer;
    writer.open(scratch.path() + "/PIXTAL.DUP", FileWriter::Mode::append);  // created when missing
    writer.write_line("dup");
  }
  EXPECT_EQ(scratch.read("PIXTAL.DUP"), "dup\r\n");
}

TEST(FileWriter, WritesLargeContentInOrder) {
  ScratchDir scratch;
  std::string expected;
  FileWriter writer;
  writer.open(scratch.at("BIG.TXT"));
  for (int i = 0; i < 20000; ++i) {
    std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), '.');
    writer.write_line(line);
    expected += line + "\r\n";
    if (i % 5000 == 0) {
      std::string block(100000 + static_cast<std::size_t>(i), static_cast<char>('A' + i % 26));
      writer.write(block);
      expected += block;
    }
  }
  writer.sync();
  EXPECT_EQ(scratch.read("BIG.TXT"), expected);
  writer.close();
}

TEST(FileWriter, EveryWriteErrorIsAFaultNamingTheFile) {
  ScratchDir scratch;
  FileWriter writer;
  std::string folderless = scratch.path() + "/NOFOLDER/X.TXT";
  EXPECT_EQ(fault_of([&] { writer.open(folderless); }),
            "cannot create " + folderless + ": No such file or directory");

  writer.open("/dev/full");
  writer.write_line("fits in the buffer");
  EXPECT_EQ(fault_of([&] { writer.close(); }), "cannot write /dev/full: No space left on device");
  EXPECT_FALSE(writer.is_open());

  writer.open("/dev/full");
  EXPECT_EQ(fault_of([&] { writer.write(std::string(200000, 'x')); }),
            "cannot write /dev/full: No space left on device");
  writer.open("/dev/full");
  writer.write("x");
  EXPECT_EQ(fault_of([&] { writer.sync(); }), "cannot write /dev/full: No space left on device");

  EXPECT_NO_THROW({
    FileWriter abandoned;
    abandoned.open("/dev/full");
    abandoned.write("lost");
  });
}

TEST(RecordFile, NumbersRecordsFromOne) {
  ScratchDir scratch;
  RecordFile file;
  file.open(scratch.at("PIXTAL.$$3"), 8);
  EXPECT_EQ(file.record_count(), 0);
  std::string record;
  EXPECT_FALSE(file.read(1, record));
  file.write(1, "first");
  file.write(2, "second record, cut");
  file.write(3, "third");
  EXPECT_EQ(file.record_count(), 3);
  ASSERT_TRUE(file.read(1, record));
  EXPECT_EQ(record, "first   ");
  ASSERT_TRUE(file.read(2, record));
  EXPECT_EQ(record, "second r");
  EXPECT_FALSE(file.read(0, record));
  EXPECT_FALSE(file.read(4, record));
  file.write(2, "two");
  ASSERT_TRUE(file.read(2, record));
  EXPECT_EQ(record, "two     ");
  file.write(5, "five");  // the record between is blank
  ASSERT_TRUE(file.read(4, record));
  EXPECT_EQ(record, "        ");
  file.close();
  EXPECT_EQ(scratch.read("PIXTAL.$$3"), "first   two     third           five    ");

  scratch.write("PIXTAL.$$3", "0123456789ABCDEFxyz");  // a partial record is not counted
  file.open(scratch.at("PIXTAL.$$3"), 8);
  EXPECT_EQ(file.record_count(), 2);
  ASSERT_TRUE(file.read(2, record));
  EXPECT_EQ(record, "89ABCDEF");
  EXPECT_FALSE(file.read(3, record));
  file.close();

  file.open(scratch.at("PIXTAL.$$3"), 8, true);
  EXPECT_EQ(file.record_count(), 0);
  file.close();
  EXPECT_EQ(scratch.read("PIXTAL.$$3"), "");
}

TEST(RecordFile, ReadsAndRewritesManyRecordsThroughItsCache) {
  ScratchDir scratch;
  const int count = 30000;
  auto text = [](int n) { return "record " + std::to_string(n); };
  {
    RecordFile file;
    file.open(scratch.at("WORK"), 100, true);
    for (int n = 1; n <= count; ++n) file.write(n, text(n));
    // Reads of appended records, before and after they reach the file.
    std::string record;
    for (int n : {1, 2, 999, 1000, 15000, count - 1, count}) {
      ASSERT_TRUE(file.read(n, record));
      EXPECT_EQ(record, text(n) + std::string(100 - text(n).size(), ' '));
    }
  }
  RecordFile file;
  file.open(scratch.at("WORK"), 100);
  ASSERT_EQ(file.record_count(), count);
  std::string record;
  std::string_view borrowed;
  for (int n = count; n >= 1; n -= 7) {
    ASSERT_TRUE(file.read(n, record));
    ASSERT_EQ(record.substr(0, text(n).size()), text(n));
    ASSERT_TRUE(file.borrow(n, borrowed));
    ASSERT_EQ(borrowed, record);
  }
  ASSERT_TRUE(file.borrow(100, borrowed));  // now in the cache
  file.write(100, "changed");
  ASSERT_TRUE(file.read(100, record));
  EXPECT_EQ(record.substr(0, 8), "changed ");
  ASSERT_TRUE(file.borrow(100, borrowed));
  EXPECT_EQ(borrowed.substr(0, 8), "changed ");
  file.write(count + 1, "appended");
  EXPECT_EQ(file.record_count(), count + 1);
  file.close();
  std::string bytes = scratch.read("WORK");
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(count + 1) * 100);
  EXPECT_EQ(bytes.substr(99 * 100, 8), "changed ");
  EXPECT_EQ(bytes.substr(static_cast<std::size_t>(count) * 100, 8), "appended");
}

// Records appended a block at a time follow the others; a record read beyond the cache does not
// fill it anew, so the records borrowed from it stay as they were.
TEST(RecordFile, BlocksAppendedAndRecordsBorrowed) {
  ScratchDir scratch;
  const int count = 20000;
  auto text = [](int n) {
    std::string record = "record " + std::to_string(n);
    return record + std::string(20 - record.size(), ' ');
  };
  RecordFile file;
  file.open(scratch.at("WORK"), 20, true);
  file.write(1, text(1));
  std::string block;
  for (int n = 2; n <= count; ++n) block += text(n);
  file.append_records(block + "a part");  // a part of a record is not appended
  EXPECT_EQ(file.record_count(), count);
  file.close();
  EXPECT_EQ(scratch.read("WORK"), text(1) + block);

  file.open(scratch.at("WORK"), 20);
  std::string_view first;
  ASSERT_TRUE(file.borrow(1, first));
  const std::uint64_t fills = file.cache_fills();
  std::string record;
  ASSERT_TRUE(file.read(count, record));
  EXPECT_EQ(record, text(count));
  EXPECT_EQ(file.cache_fills(), fills);
  EXPECT_EQ(first, text(1));
  std::string_view last;
  ASSERT_TRUE(file.borrow(count, last));
  EXPECT_EQ(last, text(count));
  EXPECT_GT(file.cache_fills(), fills);
  EXPECT_FALSE(file.borrow(count + 1, last));
  EXPECT_FALSE(file.borrow(0, last));
}

TEST(RecordFile, WriteErrorsAreFaults) {
  RecordFile file;
  file.open("/dev/full", 10);
  file.write(1, "lost");
  EXPECT_EQ(fault_of([&] { file.close(); }), "cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace dos
