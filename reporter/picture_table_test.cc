// Tests of the picture table: stored columns, walks over every index in both directions, look-ups
// by name, removal of a name, and engine errors, also those of the worker that stores the adds.
#include "reporter/picture_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "process/fault.h"
#include "tests/support/scratch.h"
#include "tests/support/store_write_lock.h"

namespace {

using testing_support::ScratchDir;
using testing_support::StoreWriteLock;
using Direction = PictureTable::Direction;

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
    for (const auto& p : kPictures) table.add(p);
  }

  std::vector<PictureRecord> records(TableIndex index, Direction direction = Direction::forward) {
    std::vector<PictureRecord> all;
    table.walk(index, direction, [&](const PictureRecord& r) { all.push_back(r); });
    return all;
  }
  std::vector<std::string> tags(TableIndex index, Direction direction = Direction::forward) {
    std::vector<std::string> all;
    table.walk(index, direction, [&](const PictureRecord& r) { all.push_back(tag(r)); });
    return all;
  }
  std::vector<std::string> stored_order() {
    std::vector<std::string> all;
    table.walk([&](const PictureRecord& r) { all.push_back(tag(r)); });
    return all;
  }
  std::vector<std::string> repeated() {
    std::vector<std::string> all;
    table.walk_repeated([&](const PictureRecord& r) { all.push_back(tag(r)); });
    return all;
  }
  std::string found(std::string_view name) {
    const PictureRecord* r = table.find(name);
    return r ? tag(*r) : "none";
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
  table.add(picture("PIC", "123456", "1990/05/26", "640", "480", "256"));
  table.add(picture("LONGNAME9", "18446744073709551615", "2024/06/01", "65535", "1", "65535"));
  table.add(picture("CUT", "123456789012345678901", "1990/05/26X", "123456", "1", "2"));
  EXPECT_EQ(table.count(), 3);
  std::vector<PictureRecord> all;
  table.walk([&](const PictureRecord& r) { all.push_back(r); });
  ASSERT_EQ(all.size(), 3u);
  PictureRecord r = all[0];
  EXPECT_EQ(r.filename, "PIC     ");
  EXPECT_EQ(r.filesize, "              123456");
  EXPECT_EQ(r.filedate, "1990/05/26");
  EXPECT_EQ(r.horizontal, "  640");
  EXPECT_EQ(r.vertical, "  480");
  EXPECT_EQ(r.colors, "  256");
  r = all[1];
  EXPECT_EQ(r.filename, "LONGNAME");
  EXPECT_EQ(r.filesize, "18446744073709551615");
  EXPECT_EQ(r.filedate, "2024/06/01");
  EXPECT_EQ(r.horizontal, "65535");
  EXPECT_EQ(r.vertical, "    1");
  EXPECT_EQ(r.colors, "65535");
  // A longer text keeps its first characters up to the width.
  r = all[2];
  EXPECT_EQ(r.filesize, "12345678901234567890");
  EXPECT_EQ(r.filedate, "1990/05/26");
  EXPECT_EQ(r.horizontal, "12345");
}

TEST_F(PictureTableTest, FiveDigitValuesAndLongSizesOrderByValue) {
  table.add(picture("A", "123456789", "1999/12/31", "10000", "4", "1"));
  table.add(picture("B", "99999999", "2000/01/15", "9999", "65535", "2"));
  table.add(picture("C", "1000", "1980/01/01", "65535", "10000", "3"));
  const struct {
    TableIndex index;
    std::vector<std::string> tags;
  } cases[] = {
      {TableIndex::hor_ver_name, {"2", "1", "3"}},
      {TableIndex::ver_name, {"1", "3", "2"}},
      {TableIndex::date_size, {"3", "1", "2"}},
      {TableIndex::ver_size, {"1", "3", "2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(tags(c.index), c.tags) << static_cast<int>(c.index);
}

TEST_F(PictureTableTest, EmptyTableHasNothingToWalkOrFind) {
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(stored_order(), std::vector<std::string>());
  EXPECT_EQ(tags(TableIndex::name), std::vector<std::string>());
  EXPECT_EQ(tags(TableIndex::date_name, Direction::backward), std::vector<std::string>());
  EXPECT_EQ(found("PIC"), "none");
  table.remove("PIC");
  EXPECT_EQ(table.count(), 0);
}

TEST_F(PictureTableTest, AWalkWithoutAnIndexKeepsInsertionOrder) {
  fill();
  EXPECT_EQ(stored_order(),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // Also after walks and look-ups by an index.
  tags(TableIndex::hor_ver_size);
  found("MID");
  EXPECT_EQ(stored_order(),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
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
    const std::vector<PictureRecord> walked = records(index.index);
    ASSERT_EQ(walked.size(), kPictures.size());
    for (std::size_t i = 1; i < walked.size(); ++i) {
      std::vector<std::string> before, after;
      for (const auto& column : index.columns) {
        before.push_back(column(walked[i - 1]));
        after.push_back(column(walked[i]));
      }
      // Keys ascend as bytes; equal keys stay in insertion order.
      EXPECT_TRUE(before < after ||
                  (before == after && std::stoi(tag(walked[i - 1])) < std::stoi(tag(walked[i]))))
          << tag(walked[i - 1]) << " before " << tag(walked[i]);
    }
    std::vector<std::string> forward = tags(index.index);
    std::vector<std::string> reversed(forward.rbegin(), forward.rend());
    EXPECT_EQ(tags(index.index, Direction::backward), reversed);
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
  for (const auto& c : cases) EXPECT_EQ(tags(c.index), c.tags) << static_cast<int>(c.index);
}

TEST_F(PictureTableTest, FindGivesTheFirstOfTheName) {
  fill();
  table.add(picture("ABCDEFGH", "600", "90/01/01", "1", "1", "10"));
  struct Case {
    std::string key;
    std::string found;  // tag, or "none"
  } cases[] = {
      {"PIC", "1"},       {"PIC     ", "1"},     {"PIC           ", "1"},
      {"AB", "9"},        {"ABC", "2"},          {"ZED", "4"},
      {"ABCDEFGH", "10"}, {"ABCDEFGHI", "none"}, {"ABCDEFG", "none"},
      {"NONE", "none"},   {" PIC", "none"},      {"pic", "none"},
      {"", "none"},       {"ZZZ", "none"},       {"PIC", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.key), c.found) << "'" << c.key << "'";
}

// DIR files look their pictures up mostly in name order: short steps forward, gaps, repeats, names
// that are missing and steps back must all find the first record of the name.
TEST_F(PictureTableTest, LookUpsInNameOrderFindTheFirstOfEachName) {
  // N000 is tag 1, N002 tag 2, ... N058 tag 30; odd numbers are missing.
  for (int i = 0; i < 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%03d", 2 * i);
    table.add(picture(name, "600", "90/01/01", "1", "1", std::to_string(i + 1)));
  }
  table.add(picture("N010", "600", "90/01/01", "1", "1", "D1"));
  table.add(picture("N040", "600", "90/01/01", "1", "1", "D2"));
  struct Case {
    std::string key;
    std::string found;  // tag, or "none"
  } cases[] = {
      {"N000", "1"},    {"N002", "2"},    {"N003", "none"}, {"N004", "3"},  {"N010", "6"},
      {"N010", "6"},    {"N011", "none"}, {"N012", "7"},    {"N020", "11"}, {"N058", "30"},
      {"N060", "none"}, {"N012", "7"},    {"N030", "16"},   {"N040", "21"}, {"N006", "4"},
      {"N008", "5"},    {"N009", "none"}, {"N010", "6"},    {"N058", "30"}, {"N059", "none"},
      {"N070", "none"}, {"N058", "30"},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.key), c.found) << c.key;
  // Records added between look-ups are found too, also above the last record looked past.
  table.add(picture("N011", "600", "90/01/01", "1", "1", "N"));
  EXPECT_EQ(found("N011"), "N");
  EXPECT_EQ(found("N012"), "7");
  EXPECT_EQ(found("N070"), "none");
  table.add(picture("N070", "600", "90/01/01", "1", "1", "L"));
  EXPECT_EQ(found("N070"), "L");
  table.remove("N070");
  EXPECT_EQ(found("N070"), "none");
}

TEST_F(PictureTableTest, WalkRepeatedGivesEveryRecordOfTheNamesStoredMoreThanOnce) {
  EXPECT_TRUE(repeated().empty());
  fill();
  // PIC 1, 3, 7 and ABC 2, 5; in name order, each name's records as stored.
  EXPECT_EQ(repeated(), (std::vector<std::string>{"2", "5", "1", "3", "7"}));
  table.remove("ABC");
  EXPECT_EQ(repeated(), (std::vector<std::string>{"1", "3", "7"}));
  table.add(picture("B", "1000", "90/05/25", "1", "1", "10"));
  EXPECT_EQ(repeated(), (std::vector<std::string>{"8", "10", "1", "3", "7"}));
}

TEST_F(PictureTableTest, WalkRepeatedReadsAStoreItDidNotFillAlike) {
  fill();
  table.remove("ABC");
  table.add(picture("ZED", "1", "90/05/25", "1", "1", "10"));
  const std::vector<std::string> expected = {"1", "3", "7", "4", "10"};
  EXPECT_EQ(repeated(), expected);
  table.close();
  // Opened again by the same table, and by another one over the same store.
  EXPECT_EQ(repeated(), expected);
  table.close();
  PictureTable other(scratch.at("PIXTAL.$$2"));
  std::vector<std::string> all;
  other.walk_repeated([&](const PictureRecord& r) { all.push_back(tag(r)); });
  EXPECT_EQ(all, expected);
  other.close();
  // The last records removed, the store holds fewer numbers than were handed out.
  table.remove("ZED");
  table.close();
  EXPECT_EQ(repeated(), (std::vector<std::string>{"1", "3", "7"}));
}

TEST_F(PictureTableTest, TheTallySeesEveryRecordAddedAndRemoved) {
  std::vector<std::string> seen;
  table.tally([&](const PictureRecord& r, int weight) {
    seen.push_back((weight > 0 ? "+" : "-") + tag(r));
  });
  fill();
  table.remove("PIC");
  table.remove("NONE");
  table.remove("ABCDEFGHI");
  EXPECT_EQ(seen, (std::vector<std::string>{"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9",
                                            "-1", "-3", "-7"}));
}

TEST_F(PictureTableTest, RemoveTakesEveryRecordOfTheNameAndNoOther) {
  fill();
  table.remove("PIC");
  EXPECT_EQ(table.count(), 6);
  EXPECT_EQ(found("PIC"), "none");
  EXPECT_EQ(tags(TableIndex::name), (std::vector<std::string>{"9", "2", "5", "8", "6", "4"}));
  table.remove("ABC  ");
  table.remove("AB");
  table.remove("NONE");
  EXPECT_EQ(tags(TableIndex::name), (std::vector<std::string>{"8", "6", "4"}));
  EXPECT_EQ(stored_order(), (std::vector<std::string>{"4", "6", "8"}));
  for (const char* name : {"B", "MID", "ZED"}) table.remove(name);
  EXPECT_EQ(table.count(), 0);
}

TEST_F(PictureTableTest, RecordsOutliveClose) {
  table.add(picture("ONE", "600", "90/01/01", "1", "1", "1"));
  EXPECT_TRUE(table.is_open());
  table.close();
  EXPECT_FALSE(table.is_open());
  EXPECT_TRUE(scratch.exists("PIXTAL.$$2"));
  EXPECT_EQ(found("ONE"), "1");
  table.add(picture("AAA", "600", "90/01/01", "1", "1", "2"));
  table.close();
  table.close();  // twice is harmless

  PictureTable again(scratch.at("PIXTAL.$$2"));
  EXPECT_EQ(again.count(), 2);
  std::vector<std::string> names;
  again.walk(TableIndex::name, Direction::forward,
             [&](const PictureRecord& r) { names.push_back(tag(r)); });
  EXPECT_EQ(names, (std::vector<std::string>{"2", "1"}));
  again.close();
}

TEST_F(PictureTableTest, EngineErrorsNameTheStore) {
  PictureTable missing(scratch.at("NOWHERE/PIXTAL.$$2"));
  try {
    missing.add(kPictures[0]);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.what()).find("PIXTAL.$$2"), std::string::npos) << f.what();
  }
  EXPECT_FALSE(missing.is_open());
  scratch.write("PIXTAL.$$2", std::string(4096, 'x'));
  try {
    table.count();
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.what()).find("PIXTAL.$$2: file is not a database"), std::string::npos)
        << f.what();
  }
}

// Records added are stored by the worker in batches; every other query sees each one added
// before it, at any point of a batch and across many batches.
TEST_F(PictureTableTest, QueriesBetweenAddsSeeEveryRecordAddedInOrder) {
  constexpr int kRecords = 2600;
  auto name_of = [](int i) {
    std::string name = std::to_string(kRecords - i);  // added against name order
    return "N" + std::string(5 - name.size(), '0') + name;
  };
  std::vector<std::string> added;
  for (int i = 0; i < kRecords; ++i) {
    table.add(picture(name_of(i), "1000", "90/05/26", "640", "480", std::to_string(i)));
    added.push_back(std::to_string(i));
    if (i % 97 == 0 || i % 256 == 255 || i % 256 == 0) {
      SCOPED_TRACE(i);
      ASSERT_EQ(table.count(), i + 1);
      ASSERT_EQ(found(name_of(i)), std::to_string(i));
      ASSERT_EQ(found(name_of(i / 2)), std::to_string(i / 2));
    }
  }
  EXPECT_EQ(stored_order(), added);
  std::vector<std::string> by_name = tags(TableIndex::name);
  ASSERT_EQ(by_name.size(), added.size());
  EXPECT_EQ(by_name.front(), std::to_string(kRecords - 1));
  EXPECT_EQ(by_name.back(), "0");
  table.add(picture("LAST", "1", "90/05/26", "1", "1", "last"));
  EXPECT_EQ(found("LAST"), "last");
  table.close();
  EXPECT_EQ(table.count(), kRecords + 1);
}

// A record the worker cannot store is thrown at the next query, or at flush, once; the table
// goes on after it.
TEST_F(PictureTableTest, AnEngineErrorOfTheWorkerIsThrownAtTheNextQuery) {
  const std::pair<const char*, std::function<void(PictureTable&)>> queries[] = {
      {"flush", [](PictureTable& t) { t.flush(); }},
      {"count", [](PictureTable& t) { t.count(); }},
      {"find", [](PictureTable& t) { t.find("PIC"); }},
      {"remove", [](PictureTable& t) { t.remove("PIC"); }},
      {"walk", [](PictureTable& t) { t.walk([](const PictureRecord&) {}); }},
      {"walk_repeated", [](PictureTable& t) { t.walk_repeated([](const PictureRecord&) {}); }},
      {"walk by index",
       [](PictureTable& t) { t.walk(TableIndex::date_name, Direction::forward, [](auto&) {}); }},
      {"close", [](PictureTable& t) { t.close(); }},
  };
  for (const auto& [what, query] : queries) {
    SCOPED_TRACE(what);
    const std::string path = scratch.at(std::string(what) + ".$$2");
    PictureTable store(path);
    store.add(kPictures[0]);
    store.close();  // the write lock is free again
    {
      StoreWriteLock lock(path);
      ASSERT_TRUE(lock.held());
      // More than a batch: the worker meets the error while the adds go on.
      for (int i = 0; i < 600; ++i) store.add(kPictures[1]);
      try {
        query(store);
        ADD_FAILURE() << "no fault";
      } catch (const Fault& f) {
        EXPECT_EQ(std::string(f.what()), "cannot write " + path + ": database is locked");
      }
    }
    store.add(kPictures[3]);
    store.flush();
    EXPECT_TRUE(store.find("ZED"));
    store.close();
  }
}

// A table that goes while the worker has a fault to give, or records to store, ends its worker.
TEST_F(PictureTableTest, ATableGoneWithAFaultKeptEndsItsWorker) {
  const std::string path = scratch.at("GONE.$$2");
  PictureTable made(path);
  made.add(kPictures[0]);
  made.close();
  {
    StoreWriteLock lock(path);
    ASSERT_TRUE(lock.held());
    PictureTable store(path);
    for (int i = 0; i < 1000; ++i) store.add(kPictures[1]);
  }
  PictureTable again(path);
  EXPECT_EQ(again.count(), 1);
  again.close();
}

// The worker reads a walk ahead of its visitor, a few pages at most; a visitor that leaves the
// walk by an exception (a report it cannot write) stops it there, and one that queries or changes
// the table is a fault, never a wait for ever.
TEST_F(PictureTableTest, AVisitorThatLeavesTheWalkOrQueriesTheTableStopsIt) {
  constexpr int kRecords = 3000;
  for (int i = 0; i < kRecords; ++i)
    table.add(picture("P" + std::to_string(i % 1000), "1000", "90/05/26", "640", "480",
                      std::to_string(i)));
  struct Left {};
  for (int stop_at : {0, 1, 255, 256, 1500, kRecords - 1}) {
    SCOPED_TRACE(stop_at);
    int seen = 0;
    EXPECT_THROW(table.walk([&](const PictureRecord&) {
      if (seen++ == stop_at) throw Left{};
    }),
                 Left);
    EXPECT_EQ(seen, stop_at + 1);
    EXPECT_EQ(table.count(), kRecords);
  }
  int seen = 0;
  EXPECT_THROW(table.walk(TableIndex::date_name, Direction::backward,
                          [&](const PictureRecord&) {
                            ++seen;
                            table.find("P1");
                          }),
               Fault);
  EXPECT_EQ(seen, 1);
  seen = 0;
  EXPECT_THROW(table.walk_repeated([&](const PictureRecord& r) {
    ++seen;
    table.add(r);
  }),
               Fault);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(stored_order().size(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(repeated().size(), static_cast<std::size_t>(kRecords));
}

// Look-ups between other queries: each step is a find (the name and the tag it must give), or
// "#count" (a count between), or "+NAME" (a record added), or "-NAME" (the name removed). The
// dates of these records are not in the form the scan stores, so the store answers; the same
// steps with the scan's form are answered from the names held in memory.
TEST_F(PictureTableTest, LookUpsBetweenOtherQueries) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;
  } cases[] = {
      {"in and out of name order",
       {{"PIC", "1"}, {"ZED", "4"}, {"NONE", "none"}, {"AB", "9"}, {"PIC", "1"}, {"ABC", "2"}}},
      {"past the end", {{"ZZZ", "none"}, {"PIC", "1"}, {"ZED", "4"}, {"A", "none"}}},
      {"a query between", {{"PIC", "1"}, {"#count", "9"}, {"ZED", "4"}}},
      {"an add between", {{"PIC", "1"}, {"+NEW", ""}, {"NEW", "new"}, {"ZED", "4"}}},
      {"an add of a name stored", {{"+AB", ""}, {"AB", "9"}, {"-AB", ""}, {"AB", "none"}}},
      {"removed, then added again",
       {{"-PIC", ""}, {"PIC", "none"}, {"+PIC", ""}, {"PIC", "new"}, {"#count", "7"}}},
      {"names as a DIR entry gives them",
       {{"PIC   ", "1"}, {"TOOLONGNAME", "none"}, {"", "none"}, {"MID", "6"}}},
  };
  for (const bool scan_dates : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scan_dates ? ", the scan's dates" : ""));
      PictureTable store(scratch.at("STEPS.$$2"));
      const std::string date = scan_dates ? "1990/05/26" : "90/05/26";
      for (PictureRecord p : kPictures) {
        if (scan_dates) p.filedate = "19" + p.filedate;
        store.add(p);
      }
      for (const auto& [step, expected] : c.steps) {
        SCOPED_TRACE(step);
        if (step == "#count") {
          EXPECT_EQ(std::to_string(store.count()), expected);
        } else if (step[0] == '+') {
          store.add(picture(step.substr(1), "1", date, "1", "1", "new"));
        } else if (step[0] == '-') {
          store.remove(step.substr(1));
        } else {
          const PictureRecord* r = store.find(step);
          EXPECT_EQ(r ? tag(*r) : "none", expected);
        }
      }
      store.close();
      std::remove(scratch.at("STEPS.$$2").c_str());
    }
  }
}

// A found record is the stored one, column for column, whatever its values: those in the form
// the scan gives are held in memory, any others are read from the store.
TEST_F(PictureTableTest, AFoundRecordIsTheStoredOneWhateverItsValues) {
  const std::vector<PictureRecord> odd = {
      picture("USUAL", "123456", "1990/05/26", "640", "480", "256"),
      picture("ZEROS", "0", "0000/00/00", "0", "0", "0"),
      picture("LARGEST", "18446744073709551615", "9999/12/31", "65535", "65535", "65535"),
      picture("TOOBIG", "99999999999999999999", "1990/05/26", "65536", "99999", "2"),
      picture("LEADING", "007", "1990/05/26", "0640", "00", "016"),
      picture("BLANKS", " 12 3", "1990/05/26", " 640 ", "  480", "2 "),
      picture("EMPTY", "", "", "", "", ""),
      picture("SHORT", "12", "90/05/26", "640", "480", "16"),
      picture("LONGDATE", "12", "1990/05/26 and more", "640", "480", "16"),
      picture("DASHES", "12", "1990-05-26", "640", "480", "16"),
      picture("LETTERS", "12a", "1990/05/26", "64O", "480", "x"),
      picture("WIDE", "123456789012345678901234", "1990/05/26", "1234567", "480", "16"),
  };
  for (const auto& p : odd) table.add(p);
  std::vector<PictureRecord> stored;
  table.walk([&](const PictureRecord& r) { stored.push_back(r); });
  ASSERT_EQ(stored.size(), odd.size());
  for (const PictureRecord& s : stored) {
    SCOPED_TRACE(s.filename);
    const PictureRecord* r = table.find(s.filename);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->filename, s.filename);
    EXPECT_EQ(r->filesize, s.filesize);
    EXPECT_EQ(r->filedate, s.filedate);
    EXPECT_EQ(r->horizontal, s.horizontal);
    EXPECT_EQ(r->vertical, s.vertical);
    EXPECT_EQ(r->colors, s.colors);
  }
}

// A table opened on a store it did not fill (here: closed, then opened by another table) finds
// its records in the store.
TEST_F(PictureTableTest, ATableOpenedOnAStoreItDidNotFillFindsInTheStore) {
  for (PictureRecord p : kPictures) {
    p.filedate = "19" + p.filedate;
    table.add(p);
  }
  table.close();
  PictureTable again(scratch.at("PIXTAL.$$2"));
  EXPECT_EQ(again.find("PIC") ? tag(*again.find("PIC")) : "none", "1");
  EXPECT_EQ(again.find("NONE"), nullptr);
  std::vector<std::string> twice;
  again.walk_repeated([&](const PictureRecord& r) { twice.push_back(tag(r)); });
  EXPECT_EQ(twice, (std::vector<std::string>{"2", "5", "1", "3", "7"}));
  EXPECT_EQ(again.count(), 9);
  again.remove("PIC");
  EXPECT_EQ(again.count(), 6);
  EXPECT_EQ(again.find("PIC"), nullptr);
  EXPECT_EQ(again.find("ZED") ? tag(*again.find("ZED")) : "none", "4");
}

// A store whose columns are not at their widths (written by another program) is walked and
// searched as it holds them, in pages of many records.
TEST_F(PictureTableTest, AStoreOfOtherColumnWidthsIsReadAsItHoldsThem) {
  // Two records of the scan's form first: a page holds them packed until the first other one.
  table.add(picture("FIRST", "1", "1990/05/26", "1", "1", "16"));
  table.add(picture("SECOND", "2", "1990/05/26", "1", "1", "256"));
  table.close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(scratch.at("PIXTAL.$$2").c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN;";
  for (int i = 0; i < 600; ++i) {
    const std::string n = std::to_string(i);
    sql += "INSERT INTO RESOLUTION VALUES ('N" + n + "', " + std::to_string(i + 3) + ", '" + n +
           "', '1990/05/26', '640', '" + (i % 3 ? "480" : "48000000") + "', '" + n + "');";
  }
  sql += "COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  PictureTable again(scratch.at("PIXTAL.$$2"));
  std::vector<PictureRecord> all;
  again.walk([&](const PictureRecord& r) { all.push_back(r); });
  ASSERT_EQ(all.size(), 602u);
  EXPECT_EQ(all[0].filename, "FIRST   ");
  EXPECT_EQ(all[0].colors, "   16");
  EXPECT_EQ(all[1].filesize, std::string(19, ' ') + "2");
  EXPECT_EQ(all[1].colors, "  256");
  for (int i = 0; i < 600; ++i) {
    const PictureRecord& r = all[static_cast<std::size_t>(i) + 2];
    ASSERT_EQ(r.filename, "N" + std::to_string(i)) << i;
    ASSERT_EQ(r.filesize, std::to_string(i)) << i;
    ASSERT_EQ(r.vertical, i % 3 ? "480" : "48000000") << i;
  }
  const PictureRecord* found = again.find("N7");
  EXPECT_EQ(found, nullptr);  // "N7" is stored as "N7", not at its width "N7      "
}

// Many names stored in a mixed order, every seventh twice (the first stored is the one found),
// found in every order.
class ManyNamesTest : public PictureTableTest {
 protected:
  static constexpr int kStored = 400;
  static std::string name_of(int i) {
    std::string n = std::to_string(i);
    return "N" + std::string(4 - n.size(), '0') + n;
  }
  void fill_many() {
    for (int k = 0; k < kStored; ++k) {
      const int i = (k * 37) % kStored;
      table.add(picture(name_of(i), "1000", "1990/05/26", "640", "480", std::to_string(i)));
      if (i % 7 == 0) table.add(picture(name_of(i), "1", "1990/05/26", "1", "1", "again"));
    }
  }
  // What a find of the name must give: its tag, or "none" for a name not stored.
  static std::string expected(const std::string& name) {
    if (name.size() != 5 || name[0] != 'N') return "none";
    const int i = std::stoi(name.substr(1));
    return i < kStored ? std::to_string(i) : "none";
  }
  void find_all(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
      ASSERT_EQ(found(names[i]), expected(names[i])) << i << " " << names[i];
  }
};

TEST_F(ManyNamesTest, EveryNameFoundInAnyOrder) {
  fill_many();
  struct Case {
    const char* what;
    int count;
    int step;  // name i asked is name_of(first + i * step)
    int first;
  } cases[] = {
      {"one name", 1, 1, 5},
      {"in name order", 400, 1, 0},
      {"names not stored among them", 257, 3, 0},
      {"every name, some twice over", 999, 1, -100},
      {"against name order", 333, -1, 420},
      {"scattered", 400, 37, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (int i = 0; i < c.count; ++i) {
      const int n = c.first + i * c.step;
      names.push_back(name_of(((n % 500) + 500) % 500));
    }
    find_all(names);
  }
  EXPECT_EQ(found("N0003   "), "3");
  EXPECT_EQ(found("TOOLONGNAME"), "none");
  EXPECT_EQ(found(""), "none");
}

// Removes and adds between look-ups show at once; the names stored more than once follow them.
TEST_F(ManyNamesTest, RemovesAndAddsBetweenLookUpsShow) {
  fill_many();
  std::vector<std::string> names;
  for (int i = 0; i < kStored; ++i) names.push_back(name_of(i));
  find_all(names);
  table.remove("N0100");
  EXPECT_EQ(found("N0100"), "none");
  EXPECT_EQ(found("N0099"), "99");
  table.add(picture("N0100", "1000", "1990/05/26", "640", "480", "100"));
  find_all(names);
  table.remove("N0007");
  const std::vector<std::string> twice = repeated();
  EXPECT_EQ(twice.size(), static_cast<std::size_t>(2 * (kStored / 7 + 1 - 1)));
  EXPECT_EQ(std::count(twice.begin(), twice.end(), "7"), 0);
  EXPECT_EQ(table.count(), kStored + kStored / 7 + 1 - 2);
}

// A walk begun ahead gives what the same walk gives without it: look-ups and counts between let
// it go on, any other query drops it and the walk after sees the change. Each step is "#count",
// "?NAME" (a find), "+NAME" (an add), "-NAME" (a remove), "*" (another walk), "!" (the names
// stored more than once) or "=" (a store closed).
TEST_F(ManyNamesTest, AWalkBegunAheadGivesWhatTheWalkGives) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
  } cases[] = {
      {"nothing between", {}},
      {"look-ups and counts between", {"?N0005", "#count", "?N0399", "?NONE", "#count"}},
      {"an add", {"?N0005", "+N0500"}},
      {"a remove", {"-N0014", "?N0013"}},
      {"another walk", {"*"}},
      {"the names stored more than once", {"!"}},
      {"the store closed", {"="}},
  };
  fill_many();
  table.add(picture("ODD", "007", "1990/05/26", "640", "480", "odd"));  // found in the store
  auto walk = [&] { return records(TableIndex::date_ver_size, Direction::backward); };
  auto same = [](const std::vector<PictureRecord>& a, const std::vector<PictureRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (tag(a[i]) + a[i].filename != tag(b[i]) + b[i].filename) return false;
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PictureRecord> before = walk();
    table.walk_ahead(TableIndex::date_ver_size, Direction::backward);
    bool changed = false;
    for (const std::string& step : c.steps) {
      if (step == "#count") {
        EXPECT_EQ(table.count(), static_cast<std::int64_t>(before.size()));
      } else if (step[0] == '?') {
        EXPECT_EQ(found(step.substr(1)), expected(step.substr(1)));
      } else if (step[0] == '+') {
        table.add(picture(step.substr(1), "1", "1990/05/26", "1", "1", "new"));
        changed = true;
      } else if (step[0] == '-') {
        table.remove(step.substr(1));
        changed = true;
      } else if (step == "*") {
        EXPECT_EQ(records(TableIndex::name).size(), before.size());
      } else if (step == "!") {
        EXPECT_FALSE(repeated().empty());
      } else if (step == "=") {
        table.close();
      }
    }
    const std::vector<PictureRecord> walked = walk();
    EXPECT_TRUE(same(walked, walk()));  // the table as it is now
    EXPECT_EQ(same(walked, before), !changed);
    EXPECT_EQ(static_cast<std::int64_t>(walked.size()), table.count());
  }
  // A walk begun ahead and left by its visitor, or by a look-up the store answers.
  table.walk_ahead(TableIndex::name, Direction::forward);
  struct Left {};
  int seen = 0;
  EXPECT_THROW(table.walk(TableIndex::name, Direction::forward,
                          [&](const PictureRecord&) {
                            if (++seen == 300) throw Left{};
                          }),
               Left);
  EXPECT_EQ(found("ODD"), "odd");
  table.walk_ahead(TableIndex::name, Direction::forward);
  EXPECT_EQ(found("ODD"), "odd");
  EXPECT_EQ(records(TableIndex::name).size(), static_cast<std::size_t>(table.count()));
}

}  // namespace
