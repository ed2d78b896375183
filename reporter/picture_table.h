// The picture table "RESOLUTION": one record of six fixed-width text columns per valid GIF, and
// the queries the phases make of it: add a picture, find one by name, remove a name, walk in an
// order, walk the names stored more than once. Kept in an SQLite database in the work file
// PIXTAL.$$2. Keys compare as bytes; equal keys keep insertion order, so a backward walk is exactly
// the reverse of a forward one. An engine error is a Fault.
//
// The records added are stored by a worker thread, in batches, while the caller goes on; every
// other query first waits until everything handed over is stored, so each query sees the table
// as if every add had been done at once. An engine error of the worker is thrown at the next
// query or flush(). The names of the records added are also kept in memory (NameIndex), so a
// look-up by name seldom needs the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/name_index.h"
#include "reporter/picture_record.h"
#include "reporter/table_worker.h"

// The table's orders, by their key columns in key order: by name (index "F"), by date then name
// ("DateName"), ... by horizontal, vertical, date, size ("HorVerDateSize").
enum class TableIndex {
  name,
  date_name,
  date_size,
  date_ver_name,
  date_ver_size,
  date_hor_ver_name,
  date_hor_ver_size,
  ver_name,
  ver_size,
  ver_date_name,
  ver_date_size,
  hor_ver_name,
  hor_ver_size,
  hor_ver_date_name,
  hor_ver_date_size,
};

class PictureTable {
 public:
  explicit PictureTable(std::string store_name = "PIXTAL.$$2");
  ~PictureTable();
  PictureTable(const PictureTable&) = delete;
  PictureTable& operator=(const PictureTable&) = delete;

  // The store is opened (made when missing) by the first query and stays open until close().

  // Stores a record; each field is put in its column by the rules above. The record is handed
  // to the worker; an engine error shows at the next query or flush().
  void add(const PictureRecord& record);
  // Waits until every record added is stored; throws the engine error of any of them.
  void flush();
  // The first record stored under the name (trailing blanks ignored), or nothing; it stays valid
  // until the next query.
  const PictureRecord* find(std::string_view filename);
  // Removes every record stored under the name.
  void remove(std::string_view filename);
  std::int64_t count();

  // Called with each record of a walk, every column at its full width, while the worker reads
  // the next ones; it must not change or query the table (that is a fault).
  using Visitor = std::function<void(const PictureRecord& record)>;
  enum class Direction { forward, backward };
  // Every record once, in the order they were stored.
  void walk(const Visitor& visit);
  // Every record once, in key order of the index (forward) or exactly the reverse (backward).
  void walk(TableIndex order, Direction direction, const Visitor& visit);
  // The walk that comes next, begun now: the worker reads its first records while the caller
  // does other work. Look-ups and counts answered without the engine let it go on; any other
  // query but that walk drops it.
  void walk_ahead(TableIndex order, Direction direction);
  // Every record of each name stored more than once, in name order, a name's records in the order
  // they were stored.
  void walk_repeated(const Visitor& visit);

  // Called with every record added (weight 1) and every record removed (weight -1), so that a
  // summary of the table can be kept as it changes.
  using Tally = std::function<void(const PictureRecord& record, int weight)>;
  void tally(Tally count) { tally_ = std::move(count); }

  // Puts everything stored on the disk, ends the worker and closes the store; the next query
  // opens it again.
  void close();
  // Ends the worker and closes the store without putting what it holds on the disk: for a store
  // that is deleted next. The next query opens it again.
  void discard();
  bool is_open() const;

 private:
  void open_table();
  // The batch being filled, to the worker; the next one is free to fill when this returns.
  void hand_over();
  // Every record handed over stored, the worker idle; its engine error thrown.
  void settle();
  // Hands `produce` to the worker as the job that fills a walk's pages, at most `most` of them,
  // holding at most `room` bytes of records, before the caller takes the first; gives the job's
  // number.
  std::uint64_t start_pages(TableWorker::Job produce, std::size_t most, std::size_t room);
  std::uint64_t start_walk(TableIndex order, Direction direction, std::size_t most,
                           std::size_t room);
  // Each page's records of the walk that job `job` fills go to the visitor here.
  void visit_pages(std::uint64_t job, const Visitor& visit);
  // Ends a walk begun ahead and not taken; the worker is idle after.
  void drop_walk_ahead();
  // Every record handed over stored, the worker ended, the store closed; committed first or not.
  void shut(bool commit);

  struct Engine;
  struct Batches;
  class WalkPages;
  Tally tally_;
  // The names of the records added, while they are known to be all the store holds.
  NameIndex names_;
  bool names_known_ = true;
  PictureRecord found_;  // the record a look-up in names_ gave
  std::string store_name_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Batches> batches_;
  std::unique_ptr<WalkPages> pages_;
  bool walking_ = false;   // a visitor of a walk is being called
  PictureRecord visited_;  // the record a visitor is given, its columns reused record after record
  struct Ahead {
    bool active = false;
    TableIndex order = TableIndex::name;
    Direction direction = Direction::forward;
    std::uint64_t job = 0;
  } ahead_;
  TableWorker worker_;
};
