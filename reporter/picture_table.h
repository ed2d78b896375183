// The picture table "RESOLUTION": one record of six fixed-width text columns per valid GIF, and
// the queries the phases make of it: add a picture, find one by name, remove a name, walk in an
// order, walk the names stored more than once. Kept in an SQLite database in the work file
// PIXTAL.$$2. Keys compare as bytes; equal keys keep insertion order, so a backward walk is exactly
// the reverse of a forward one. An engine error is a Fault.
//
// The records added are stored by a worker thread, in batches, while the caller goes on; every
// other query first waits until everything handed over is stored, so each query sees the table
// as if every add had been done at once. An engine error of the worker is thrown at the next
// query or flush(). Look-ups made ahead are shared with a second worker on its own read-only
// connection; its engine errors show alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/table_worker.h"

// The columns are wide enough for every value a GIF and its folder can give (sizes of 64 bits,
// sides and colour counts up to 65535), so no value is cut and text order stays value order.
constexpr std::size_t kFilenameWidth = 8;
constexpr std::size_t kFilesizeWidth = 20;
constexpr std::size_t kFiledateWidth = 10;
constexpr std::size_t kNumberWidth = 5;  // HORIZONTAL, VERTICAL and COLORS

struct PictureRecord {
  std::string filename;    // 8, left-aligned
  std::string filesize;    // 20, right-aligned digits
  std::string filedate;    // 10, YYYY/MM/DD, left-aligned
  std::string horizontal;  // 5, right-aligned digits
  std::string vertical;    // 5, right-aligned digits
  std::string colors;      // 5, right-aligned digits
};

// Stores a value in a column: blank-filled on the right (left-aligned) or on the left
// (right-aligned); a longer text keeps its first `width` characters.
std::string left_column(std::string_view text, std::size_t width);
std::string right_column(std::string_view text, std::size_t width);

// The table's own indexes, by their key columns in key order: by name (the SQLite index "F"), by
// date then name ("DateName"), ... by horizontal, vertical, date, size ("HorVerDateSize").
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
  // Look-ups of these names, in this order, made by the worker while the caller goes on: a find
  // of the next of them takes its answer; any other query drops the rest (a find then seeks as
  // without them).
  void look_ahead(std::vector<std::string> names);
  // Whether the look-ups made ahead are shared with a second connection and its own worker. By
  // default only when the program may run on more than two processors: the caller and the two
  // workers then each have one.
  void share_look_ups(bool shared) { share_look_ups_ = shared; }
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
  bool is_open() const;

 private:
  void open_table();
  // The batch being filled, to the worker; the next one is free to fill when this returns.
  void hand_over();
  // Every record handed over stored, the worker idle; its engine error thrown.
  void settle();
  // Hands the look-ups of worker 0 (the first connection's) or 1 (the second's) to it.
  void post_look_ups(std::size_t worker);
  // Ends the look-ups made ahead; the workers are idle after.
  void drop_look_ahead();
  // Runs `produce` on the worker, which fills the walk's pages, while each page's records go to
  // the visitor here.
  void visit_pages(TableWorker::Job produce, const Visitor& visit);

  struct Engine;
  struct Batches;
  class WalkPages;
  struct LookAhead;
  Tally tally_;
  // The name of every record added (its eight stored bytes as one number), while they are known to
  // be all the store holds: the names stored more than once are then found without a walk of the
  // table.
  std::vector<std::uint64_t> added_names_;
  bool names_known_ = true;
  std::string store_name_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Engine> reader_;  // the second connection, for look-ups only
  std::unique_ptr<Batches> batches_;
  std::unique_ptr<WalkPages> pages_;
  std::unique_ptr<LookAhead> look_;
  bool walking_ = false;  // a visitor of a walk is being called
  bool share_look_ups_;
  TableWorker worker_;
  TableWorker reader_worker_;
};
