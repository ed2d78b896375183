// Tests of the picture table: stored columns, walks over every index in both directions, seeks,
// deletes, index handling and engine errors.
#include "reporter/picture_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "process/fault.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::ScratchDir;

// COLORS is in no index, so the tests use it to tell records apart.
PictureRecord picture(std::string name, std::string size, std::string date, std::string hor,
                      std::string ver, std::string tag) {
  return {name, size, date, hor, ver, tag};
}

std::string tag(const PictureRecord& r) {
  std::string t = r.colors;
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

// Inserted in this order; tag = insertion number. 1, 3 and 7 are equal in every key, as are 2
// and 5.
const std::vector<PictureRecord> kPictures = {
    picture("PIC", "123456", "90/05/26", "640", "480", "1"),
    picture("ABC", "999", "89/01/01", "320", "200", "2"),
    picture("PIC", "123456", "90/05/26", "640", "480", "3"),
    picture("ZED", "50000", "90/05/26", "1024", "768", "4"),
    picture("ABC", "999", "89/01/01", "320", "200", "5"),
    picture("MID", "70000", "88/12/31", "800", "600", "6"),
    picture("PIC", "123456", "90/05/26", "640", "480", "7"),
    picture("B", "1000", "90/05/25", "640", "1024", "8"),
    picture("AB", "512", "90/05/26", "64", "48", "9"),
};

class PictureTableTest : public ::testing::Test {
 protected:
  PictureTableTest() : table(scratch.at("PIXTAL.$$2")) {}

  void fill() {
    table.open_table();
    for (const auto& p : kPictures) table.insert(p);
  }

  // Tags from the current position on, moving with `step`, until at_end.
  std::vector<std::string> walk(void (PictureTable::*step)()) {
    std::vector<std::string> tags;
    while (!table.at_end()) {
      tags.push_back(tag(table.retrieve()));
      (table.*step)();
    }
    return tags;
  }
  std::vector<std::string> forward() {
    table.move_first();
    return walk(&PictureTable::move_next);
  }
  std::vector<std::string> backward() {
    table.move_last();
    return walk(&PictureTable::move_previous);
  }

  ScratchDir scratch;
  PictureTable table;
};

TEST(PictureColumns, StoreFillsAndCuts) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string left, right;
  } cases[] = {
      {"PIC", 8, "PIC     ", "     PIC"},
      {"640", 4, "640 ", " 640"},
      {"", 4, "    ", "    "},
      {"ABCDEFGH", 8, "ABCDEFGH", "ABCDEFGH"},
      {"123456789", 8, "12345678", "12345678"},
      {"12345", 4, "1234", "1234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(left_column(c.text, c.width), c.left) << c.text;
    EXPECT_EQ(right_column(c.text, c.width), c.right) << c.text;
  }
}

TEST_F(PictureTableTest, RecordIsStoredAtFullColumnWidths) {
  // Sizes of 64 bits, sides and colour counts of five digits and dates with their century fit
  // their columns whole.
  table.open_table();
  table.insert(picture("PIC", "123456", "1990/05/26", "640", "480", "256"));
  table.insert(picture("LONGNAME9", "18446744073709551615", "2024/06/01", "65535", "1", "65535"));
  table.insert(picture("CUT", "123456789012345678901", "1990/05/26X", "123456", "1", "2"));
  EXPECT_EQ(table.record_count(), 3);
  table.move_first();
  PictureRecord r = table.retrieve();
  EXPECT_EQ(r.filename, "PIC     ");
  EXPECT_EQ(r.filesize, "              123456");
  EXPECT_EQ(r.filedate, "1990/05/26");
  EXPECT_EQ(r.horizontal, "  640");
  EXPECT_EQ(r.vertical, "  480");
  EXPECT_EQ(r.colors, "  256");
  table.move_next();
  r = table.retrieve();
  EXPECT_EQ(r.filename, "LONGNAME");
  EXPECT_EQ(r.filesize, "18446744073709551615");
  EXPECT_EQ(r.filedate, "2024/06/01");
  EXPECT_EQ(r.horizontal, "65535");
  EXPECT_EQ(r.vertical, "    1");
  EXPECT_EQ(r.colors, "65535");
  table.move_next();
  // A longer text keeps its first characters up to the width.
  r = table.retrieve();
  EXPECT_EQ(r.filesize, "12345678901234567890");
  EXPECT_EQ(r.filedate, "1990/05/26");
  EXPECT_EQ(r.horizontal, "12345");
  table.move_next();
  EXPECT_TRUE(table.at_end());
}

TEST_F(PictureTableTest, FiveDigitValuesAndLongSizesOrderByValue) {
  table.open_table();
  table.insert(picture("A", "123456789", "1999/12/31", "10000", "4", "1"));
  table.insert(picture("B", "99999999", "2000/01/15", "9999", "65535", "2"));
  table.insert(picture("C", "1000", "1980/01/01", "65535", "10000", "3"));
  const struct {
    TableIndex index;
    std::vector<std::string> tags;
  } cases[] = {
      {TableIndex::hor_ver_name, {"2", "1", "3"}},
      {TableIndex::ver_name, {"1", "3", "2"}},
      {TableIndex::date_size, {"3", "1", "2"}},
      {TableIndex::ver_size, {"1", "3", "2"}},
  };
  for (const auto& c : cases) {
    table.create_index(c.index);
    table.set_index(c.index);
    EXPECT_EQ(forward(), c.tags) << static_cast<int>(c.index);
  }
}

TEST_F(PictureTableTest, EmptyTableIsAtEnd) {
  table.open_table();
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(table.record_count(), 0);
  table.move_first();
  EXPECT_TRUE(table.at_end());
  table.move_last();
  EXPECT_TRUE(table.at_end());
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  table.move_first();
  EXPECT_TRUE(table.at_end());
  table.move_next();
  EXPECT_TRUE(table.at_end());
  EXPECT_THROW(table.retrieve(), Fault);
  EXPECT_THROW(table.delete_current(), Fault);
}

TEST_F(PictureTableTest, WithoutIndexMovesKeepInsertionOrder) {
  fill();
  std::vector<std::string> inserted = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  EXPECT_EQ(forward(), inserted);
  std::vector<std::string> reversed(inserted.rbegin(), inserted.rend());
  EXPECT_EQ(backward(), reversed);
}

// The index columns of each index, in key order, as the table of indexes gives them.
using Key = std::function<std::string(const PictureRecord&)>;
const Key kName = [](const PictureRecord& r) { return r.filename; };
const Key kSize = [](const PictureRecord& r) { return r.filesize; };
const Key kDate = [](const PictureRecord& r) { return r.filedate; };
const Key kHor = [](const PictureRecord& r) { return r.horizontal; };
const Key kVer = [](const PictureRecord& r) { return r.vertical; };

struct IndexCase {
  TableIndex index;
  std::string name;  // its name in the store
  std::vector<Key> columns;
};

const std::vector<IndexCase> kIndexCases = {
    {TableIndex::name, "F", {kName}},
    {TableIndex::date_name, "DateName", {kDate, kName}},
    {TableIndex::date_size, "DateSize", {kDate, kSize}},
    {TableIndex::date_ver_name, "DateVerName", {kDate, kVer, kName}},
    {TableIndex::date_ver_size, "DateVerSize", {kDate, kVer, kSize}},
    {TableIndex::date_hor_ver_name, "DateHorVerName", {kDate, kHor, kVer, kName}},
    {TableIndex::date_hor_ver_size, "DateHorVerSize", {kDate, kHor, kVer, kSize}},
    {TableIndex::ver_name, "VerName", {kVer, kName}},
    {TableIndex::ver_size, "VerSize", {kVer, kSize}},
    {TableIndex::ver_date_name, "VerDateName", {kVer, kDate, kName}},
    {TableIndex::ver_date_size, "VerDateSize", {kVer, kDate, kSize}},
    {TableIndex::hor_ver_name, "HorVerName", {kHor, kVer, kName}},
    {TableIndex::hor_ver_size, "HorVerSize", {kHor, kVer, kSize}},
    {TableIndex::hor_ver_date_name, "HorVerDateName", {kHor, kVer, kDate, kName}},
    {TableIndex::hor_ver_date_size, "HorVerDateSize", {kHor, kVer, kDate, kSize}},
};

TEST_F(PictureTableTest, EveryIndexWalksInKeyOrderAndBackwardIsTheReverse) {
  fill();
  for (const auto& index : kIndexCases) {
    SCOPED_TRACE(index.name);
    table.create_index(index.index);
    table.set_index(index.index);
    table.move_first();
    std::vector<PictureRecord> records;
    while (!table.at_end()) {
      records.push_back(table.retrieve());
      table.move_next();
    }
    ASSERT_EQ(records.size(), kPictures.size());
    for (std::size_t i = 1; i < records.size(); ++i) {
      std::vector<std::string> before, after;
      for (const auto& column : index.columns) {
        before.push_back(column(records[i - 1]));
        after.push_back(column(records[i]));
      }
      // Keys ascend as bytes; equal keys stay in insertion order.
      EXPECT_TRUE(before < after ||
                  (before == after && std::stoi(tag(records[i - 1])) < std::stoi(tag(records[i]))))
          << tag(records[i - 1]) << " before " << tag(records[i]);
    }
    std::vector<std::string> tags = forward();
    std::vector<std::string> reversed(tags.rbegin(), tags.rend());
    EXPECT_EQ(backward(), reversed);
  }
}

TEST_F(PictureTableTest, KnownOrders) {
  fill();
  struct Case {
    TableIndex index;
    std::vector<std::string> tags;
  } cases[] = {
      // Blank is lowest: AB before ABC; sizes and heights order by value.
      {TableIndex::name, {"9", "2", "5", "8", "6", "1", "3", "7", "4"}},
      {TableIndex::date_size, {"6", "2", "5", "8", "9", "4", "1", "3", "7"}},
      {TableIndex::ver_name, {"9", "2", "5", "1", "3", "7", "6", "4", "8"}},
      {TableIndex::hor_ver_size, {"9", "2", "5", "1", "3", "7", "8", "6", "4"}},
  };
  for (const auto& c : cases) {
    table.create_index(c.index);
    table.set_index(c.index);
    EXPECT_EQ(forward(), c.tags) << static_cast<int>(c.index);
  }
}

TEST_F(PictureTableTest, DirectionChangesRetraceTheWalk) {
  fill();
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  table.move_first();
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(table.at_end() ? "end" : tag(table.retrieve())); };
  note();
  table.move_next();
  note();
  table.move_next();
  note();
  table.move_previous();
  note();
  table.move_previous();
  note();
  table.move_next();
  note();
  table.move_previous();
  table.move_previous();
  note();
  EXPECT_EQ(seen, (std::vector<std::string>{"9", "2", "5", "2", "9", "2", "end"}));
  // Within equal keys as well.
  table.seek_equal("PIC");
  table.move_next();
  table.move_previous();
  EXPECT_EQ(tag(table.retrieve()), "1");
  table.move_next();
  table.move_next();
  table.move_previous();
  EXPECT_EQ(tag(table.retrieve()), "3");
}

TEST_F(PictureTableTest, SeekEqualFindsTheFirstOfTheName) {
  fill();
  table.insert(picture("ABCDEFGH", "600", "90/01/01", "1", "1", "10"));
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  struct Case {
    std::string key;
    std::string found;  // tag, or "end"
  } cases[] = {
      {"PIC", "1"},       {"PIC     ", "1"}, {"PIC           ", "1"}, {"AB", "9"},
      {"ABC", "2"},       {"ZED", "4"},      {"ABCDEFGH", "10"},      {"ABCDEFGHI", "end"},
      {"ABCDEFG", "end"}, {"NONE", "end"},   {" PIC", "end"},         {"pic", "end"},
      {"", "end"},        {"ZZZ", "end"},
  };
  for (const auto& c : cases) {
    table.move_first();
    table.seek_equal(c.key);
    EXPECT_EQ(table.at_end() ? "end" : tag(table.retrieve()), c.found) << "'" << c.key << "'";
  }
  table.seek_equal("PIC");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "3");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "7");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "4");
  table.seek_equal("PIC");
  table.move_previous();
  EXPECT_EQ(tag(table.retrieve()), "6");
  // A failed seek leaves no current record.
  table.seek_equal("NONE");
  EXPECT_THROW(table.retrieve(), Fault);
}

// DIR files seek their pictures mostly in name order: short steps forward, gaps, repeats, names
// that are missing and steps back must all find the first record of the name.
TEST_F(PictureTableTest, SeeksInNameOrderFindTheFirstOfEachName) {
  table.open_table();
  // N000 is tag 1, N002 tag 2, ... N058 tag 30; odd numbers are missing.
  for (int i = 0; i < 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%03d", 2 * i);
    table.insert(picture(name, "600", "90/01/01", "1", "1", std::to_string(i + 1)));
  }
  table.insert(picture("N010", "600", "90/01/01", "1", "1", "D1"));
  table.insert(picture("N040", "600", "90/01/01", "1", "1", "D2"));
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  struct Case {
    std::string key;
    std::string found;  // tag, or "end"
  } cases[] = {
      {"N000", "1"},   {"N002", "2"},   {"N003", "end"}, {"N004", "3"},  {"N010", "6"},
      {"N010", "6"},   {"N011", "end"}, {"N012", "7"},   {"N020", "11"}, {"N058", "30"},
      {"N060", "end"}, {"N012", "7"},   {"N030", "16"},  {"N040", "21"},
  };
  for (const auto& c : cases) {
    table.move_first();
    table.seek_equal(c.key);
    EXPECT_EQ(table.at_end() ? "end" : tag(table.retrieve()), c.found) << c.key;
  }
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "D2");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "22");
  table.move_first();
  EXPECT_EQ(tag(table.retrieve()), "1");
  // A seek that stepped on stays a walk of the index in both directions.
  table.seek_equal("N002");
  table.seek_equal("N006");
  table.move_previous();
  EXPECT_EQ(tag(table.retrieve()), "3");
  table.seek_equal("N004");
  table.seek_equal("N008");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "6");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "D1");
}

TEST_F(PictureTableTest, SeekNeedsAnIndex) {
  fill();
  EXPECT_THROW(table.seek_equal("PIC"), Fault);
}

TEST_F(PictureTableTest, DeleteMakesTheNextRecordCurrent) {
  fill();
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  // F order: 9 2 5 8 6 1 3 7 4.
  table.seek_equal("MID");
  table.delete_current();
  EXPECT_EQ(tag(table.retrieve()), "1");
  table.move_previous();
  EXPECT_EQ(tag(table.retrieve()), "8");
  // Equal keys: deleting the first PIC makes the second current.
  table.seek_equal("PIC");
  table.delete_current();
  EXPECT_EQ(tag(table.retrieve()), "3");
  table.delete_current();
  EXPECT_EQ(tag(table.retrieve()), "7");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "4");
  // The last record: nothing is current after it.
  table.delete_current();
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(table.record_count(), 5);
  EXPECT_EQ(forward(), (std::vector<std::string>{"9", "2", "5", "8", "7"}));
  // Deleting from the front empties the table.
  table.move_first();
  while (!table.at_end()) table.delete_current();
  EXPECT_EQ(table.record_count(), 0);
  table.move_last();
  EXPECT_TRUE(table.at_end());
}

TEST_F(PictureTableTest, DeleteWithoutIndexFollowsInsertionOrder) {
  fill();
  table.move_first();
  table.move_next();
  table.delete_current();
  EXPECT_EQ(tag(table.retrieve()), "3");
  table.move_last();
  table.delete_current();
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(forward(), (std::vector<std::string>{"1", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(PictureTableTest, InsertDuringAWalkKeepsTheWalkSound) {
  fill();
  table.create_index(TableIndex::name);
  table.set_index(TableIndex::name);
  table.seek_equal("MID");
  table.insert(picture("NEW", "600", "90/01/01", "1", "1", "10"));
  table.insert(picture("AAA", "600", "90/01/01", "1", "1", "11"));
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "10");
  table.move_next();
  EXPECT_EQ(tag(table.retrieve()), "1");
  EXPECT_EQ(forward(),
            (std::vector<std::string>{"11", "9", "2", "5", "8", "6", "10", "1", "3", "7", "4"}));
}

TEST_F(PictureTableTest, IndexHandling) {
  fill();
  // Twice is harmless, and so is deleting an index that is not there.
  table.create_index(TableIndex::date_name);
  table.create_index(TableIndex::date_name);
  table.delete_index(TableIndex::ver_size);
  table.set_index(TableIndex::date_name);
  EXPECT_EQ(forward().size(), kPictures.size());
  // An index that was never created.
  EXPECT_THROW(table.set_index(TableIndex::name), Fault);
  // Deleting the current index leaves no index current: moves go in insertion order.
  table.delete_index(TableIndex::date_name);
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(forward(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_THROW(table.set_index(TableIndex::date_name), Fault);
  EXPECT_EQ(table.record_count(), 9);
}

TEST_F(PictureTableTest, RecordsAndIndexesOutliveClose) {
  table.open_table();
  table.insert(picture("ONE", "600", "90/01/01", "1", "1", "1"));
  table.close_table();
  EXPECT_FALSE(table.is_open());
  EXPECT_TRUE(scratch.exists("PIXTAL.$$2"));
  table.open_table();
  EXPECT_TRUE(table.is_open());
  table.insert(picture("AAA", "600", "90/01/01", "1", "1", "2"));
  table.create_index(TableIndex::name);
  table.close_table();

  PictureTable again(scratch.at("PIXTAL.$$2"));
  again.open_table();
  EXPECT_EQ(again.record_count(), 2);
  again.set_index(TableIndex::name);
  again.move_first();
  EXPECT_EQ(tag(again.retrieve()), "2");
  again.close_table();
}

TEST_F(PictureTableTest, EngineErrorsNameTheStore) {
  PictureTable missing(scratch.at("NOWHERE/PIXTAL.$$2"));
  try {
    missing.open_table();
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.what()).find("PIXTAL.$$2"), std::string::npos) << f.what();
  }
  scratch.write("PIXTAL.$$2", std::string(4096, 'x'));
  try {
    table.open_table();
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.what()).find("PIXTAL.$$2: file is not a database"), std::string::npos)
        << f.what();
  }
}

TEST_F(PictureTableTest, ClosedTableRefusesWork) {
  EXPECT_TRUE(table.at_end());
  EXPECT_THROW(table.insert(kPictures[0]), Fault);
  EXPECT_THROW(table.move_first(), Fault);
}

}  // namespace
