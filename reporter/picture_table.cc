// The picture table on SQLite: the RESOLUTION table in the work file PIXTAL.$$2, kept in name
// order (its key is the name and the insertion number); a walk in another order is sorted by the
// engine as it goes. The connection is used by one thread at a time: the worker while it has
// jobs, the caller once it has waited for them (TableWorker's mutex between the two).
#include "reporter/picture_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "files/dos_files.h"
#include "process/fault.h"
#include "reporter/packed_record.h"

namespace {

enum Column { kFilename, kFilesize, kFiledate, kHorizontal, kVertical, kColors, kColumnCount };

struct ColumnShape {
  const char* name;
  std::size_t width;
  bool left_aligned;
};

constexpr std::array<ColumnShape, kColumnCount> kColumns = {{
    {"FILENAME", kFilenameWidth, true},
    {"FILESIZE", kFilesizeWidth, false},
    {"FILEDATE", kFiledateWidth, true},
    {"HORIZONTAL", kNumberWidth, false},
    {"VERTICAL", kNumberWidth, false},
    {"COLORS", kNumberWidth, false},
}};

// The orders of a walk, in the order of TableIndex: their key columns in key order.
struct IndexDefinition {
  std::array<int, 4> columns;
  int column_count;
};

constexpr std::array<IndexDefinition, 15> kIndexes = {{
    {{kFilename}, 1},                                     // F
    {{kFiledate, kFilename}, 2},                          // DateName
    {{kFiledate, kFilesize}, 2},                          // DateSize
    {{kFiledate, kVertical, kFilename}, 3},               // DateVerName
    {{kFiledate, kVertical, kFilesize}, 3},               // DateVerSize
    {{kFiledate, kHorizontal, kVertical, kFilename}, 4},  // DateHorVerName
    {{kFiledate, kHorizontal, kVertical, kFilesize}, 4},  // DateHorVerSize
    {{kVertical, kFilename}, 2},                          // VerName
    {{kVertical, kFilesize}, 2},                          // VerSize
    {{kVertical, kFiledate, kFilename}, 3},               // VerDateName
    {{kVertical, kFiledate, kFilesize}, 3},               // VerDateSize
    {{kHorizontal, kVertical, kFilename}, 3},             // HorVerName
    {{kHorizontal, kVertical, kFilesize}, 3},             // HorVerSize
    {{kHorizontal, kVertical, kFiledate, kFilename}, 4},  // HorVerDateName
    {{kHorizontal, kVertical, kFiledate, kFilesize}, 4},  // HorVerDateSize
}};

// In the order of TableIndex.
const IndexDefinition& find_index(TableIndex index) {
  return kIndexes[static_cast<std::size_t>(index)];
}

std::string column_value(std::string_view text, Column column) {
  const ColumnShape& shape = kColumns[column];
  return shape.left_aligned ? left_column(text, shape.width) : right_column(text, shape.width);
}

// The name as stored, trailing blanks ignored; nothing for a name too long to be stored.
std::optional<std::string> stored_name(std::string_view filename) {
  const std::size_t end = filename.find_last_not_of(' ');
  filename = end == std::string_view::npos ? std::string_view() : filename.substr(0, end + 1);
  if (filename.size() > kFilenameWidth) return std::nullopt;
  return column_value(filename, kFilename);
}

// How far a look-up goes on along the last one's walk before it seeks afresh.
constexpr int kFindSteps = 4;

// SEQ, the insertion number, makes every key unique and keeps equal keys in insertion order.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS RESOLUTION (FILENAME TEXT NOT NULL, SEQ INTEGER NOT NULL, "
    "FILESIZE TEXT NOT NULL, FILEDATE TEXT NOT NULL, HORIZONTAL TEXT NOT NULL, "
    "VERTICAL TEXT NOT NULL, COLORS TEXT NOT NULL, PRIMARY KEY (FILENAME, SEQ)) WITHOUT ROWID";

// Records go to the worker a batch at a time, a few batches at most under way, so the caller
// seldom waits and memory stays small.
constexpr std::size_t kBatchSize = 256;
constexpr std::size_t kBatches = 4;
// Rows stored by one INSERT statement.
constexpr std::size_t kRowsAtOnce = 16;
// A walk's records come back from the worker a page at a time, a few pages at most under way.
constexpr std::size_t kPageSize = 256;
constexpr std::size_t kPages = 4;
// A walk begun ahead reads records into at most this many pages, and this much room, before the
// caller takes the first: the listing of a board's reports, read while its DIR files are
// annotated, 589,824 records packed in about 14 MB.
constexpr std::size_t kPagesAhead = 2304;
constexpr std::size_t kRoomAhead = std::size_t{14} << 20;
constexpr std::size_t kAnyRoom = ~std::size_t{0};

constexpr const char* kSelect =
    "SELECT FILENAME, FILESIZE, FILEDATE, HORIZONTAL, VERTICAL, COLORS FROM RESOLUTION";

}  // namespace

// The records of a walk on their way from the worker to the caller's visitor, a page at a time.
// The worker fills a page and hands it over whole; the caller visits it and gives it back. A page
// keeps its records' columns one after another, so a walk read far ahead stays small.
class PictureTable::WalkPages {
 public:
  class Page {
   public:
    std::size_t count() const { return count_; }
    bool full() const { return count_ == kPageSize; }
    // Its packed room is kept for the next records; the room of columns, seldom needed, is not.
    void clear() {
      packed_.clear();
      if (!all_packed_) {
        std::string().swap(bytes_);
        std::vector<std::uint32_t>().swap(ends_);
      }
      count_ = 0;
      all_packed_ = true;
    }
    // A record by its columns' texts as the store gives them.
    void add(const std::array<std::string_view, kColumnCount>& columns) {
      PackedRecord packed;
      if (all_packed_ && PackedRecord::pack_stored(columns, packed)) {
        packed_.push_back(packed);
      } else {
        if (all_packed_) to_bytes();
        add_bytes(columns);
      }
      ++count_;
    }
    // Record i of the page into `into`, whose strings keep their room.
    void take(std::size_t i, PictureRecord& into) const {
      if (all_packed_) return packed_[i].unpack(into);
      std::string* columns[kColumnCount] = {&into.filename,   &into.filesize, &into.filedate,
                                            &into.horizontal, &into.vertical, &into.colors};
      std::size_t at = i == 0 ? 0 : ends_[i * kColumnCount - 1];
      for (std::size_t c = 0; c < kColumnCount; ++c) {
        const std::size_t end = ends_[i * kColumnCount + c];
        columns[c]->resize(end - at);
        std::memcpy(columns[c]->data(), bytes_.data() + at, end - at);
        at = end;
      }
    }
    // The room its records take.
    std::size_t memory() const {
      return packed_.size() * sizeof(PackedRecord) + bytes_.size() +
             ends_.size() * sizeof(std::uint32_t);
    }

   private:
    void add_bytes(const std::array<std::string_view, kColumnCount>& columns) {
      for (const std::string_view column : columns) {
        bytes_.append(column);
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
      }
    }
    // The records packed so far as columns, for a record that does not pack.
    void to_bytes() {
      PictureRecord r;
      for (const PackedRecord& packed : packed_) {
        packed.unpack(r);
        add_bytes({r.filename, r.filesize, r.filedate, r.horizontal, r.vertical, r.colors});
      }
      packed_.clear();
      all_packed_ = false;
    }

    // Every record packed (most pages): 24 bytes each. Otherwise every record's columns one after
    // another, and where each ends.
    bool all_packed_ = true;
    std::vector<PackedRecord> packed_;
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
    std::size_t count_ = 0;
  };

  // The caller's side. Every page free, before the walk's job is handed over; at most `most`
  // pages, holding at most `room` bytes of records, are filled before the caller takes them.
  void start(std::size_t most, std::size_t room) {
    written_ = read_ = held_ = 0;
    holding_ = finished_ = stopped_ = false;
    most_ = most;
    room_ = room;
    if (pages_.size() < most_) pages_.resize(most_);
  }
  // The next page of records, or nothing at the walk's end.
  const Page* take() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return written_ > read_ || finished_; });
    return written_ > read_ ? &pages_[read_ % most_] : nullptr;
  }
  void give_back() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ -= pages_[read_ % most_].memory();
      ++read_;
    }
    ready_.notify_all();
  }
  // The caller leaves the walk: the worker stops at its next record.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    ready_.notify_all();
  }
  // After a walk: the room of pages beyond a walk's few is given back.
  void release() {
    if (pages_.size() <= kPages) return;
    pages_.resize(kPages);
    pages_.shrink_to_fit();
  }

  // The worker's side. The page where the next record goes; nothing once the caller has left the
  // walk.
  Page* room() {
    if (holding_ && pages_[written_ % most_].full()) hand_on();
    if (!holding_) {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [&] { return stopped_ || (written_ - read_ < most_ && held_ < room_); });
      if (stopped_) return nullptr;
      holding_ = true;
      pages_[written_ % most_].clear();
    }
    return &pages_[written_ % most_];
  }
  // The last page handed over; the walk is at its end.
  void finish() {
    if (holding_) hand_on();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    ready_.notify_all();
  }

 private:
  void hand_on() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ += pages_[written_ % most_].memory();
      ++written_;
    }
    holding_ = false;
    ready_.notify_all();
  }

  std::vector<Page> pages_;
  std::size_t most_ = kPages;
  std::size_t room_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::size_t written_ = 0;  // pages handed over by the worker
  std::size_t read_ = 0;     // pages given back by the caller
  std::size_t held_ = 0;     // bytes of records in the pages handed over and not given back
  bool finished_ = false;
  bool stopped_ = false;
  bool holding_ = false;  // the worker's own: it fills page written_
};

struct PictureTable::Engine {
  explicit Engine(const std::string& name) : store_name(name) {}

  const std::string& store_name;
  std::string path;  // as SQLite opens it
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*> statements;
  // Kept at hand: the scan adds every picture, the DIR annotation looks each entry up.
  sqlite3_stmt* insert_statement = nullptr;
  sqlite3_stmt* insert_rows_statement = nullptr;  // kRowsAtOnce rows
  // The walk of the look-ups, from the first record at or above `seek_key`. While it stands on a
  // record (on_row), every record before that one is below `found_from`; at its end, every record
  // is.
  sqlite3_stmt* find_statement = nullptr;
  enum class Finding { none, on_row, at_end } finding = Finding::none;
  std::string seek_key;  // bound to the walk's statement until it is reset
  std::string found_from;
  std::int64_t next_seq = 1;
  PictureRecord record;  // the record a walk hands over, its columns reused row after row

  [[noreturn]] void engine_fault(std::string_view what) const {
    std::string message(what);
    message += ' ';
    message += store_name;
    message += ": ";
    message += db ? sqlite3_errmsg(db) : "out of memory";
    fault(message);
  }

  void execute(const std::string& sql, std::string_view what) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) engine_fault(what);
  }

  // The writes of a run go in one transaction, begun again after a commit.
  void begin_writing() {
    if (sqlite3_get_autocommit(db)) execute("BEGIN", "cannot write");
  }
  // The prepared statement of the text, reset and without bindings.
  sqlite3_stmt* statement(const std::string& sql) {
    auto found = statements.find(sql);
    if (found != statements.end()) {
      sqlite3_reset(found->second);
      sqlite3_clear_bindings(found->second);
      return found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
        SQLITE_OK)
      engine_fault("cannot read");
    statements.emplace(sql, prepared);
    return prepared;
  }

  // A change of the table ends the look-ups' walk.
  void stop_finding() {
    if (finding == Finding::on_row) sqlite3_reset(find_statement);
    finding = Finding::none;
  }

  // Steps the look-ups' walk; false at its end.
  bool step_finding() {
    const int result = sqlite3_step(find_statement);
    if (result == SQLITE_ROW) {
      finding = Finding::on_row;
      return true;
    }
    sqlite3_reset(find_statement);
    finding = Finding::none;
    if (result != SQLITE_DONE) engine_fault("cannot read");
    finding = Finding::at_end;
    return false;
  }

  std::string_view finding_name() const {
    return {reinterpret_cast<const char*>(sqlite3_column_text(find_statement, 0)),
            static_cast<std::size_t>(sqlite3_column_bytes(find_statement, 0))};
  }

  // Puts the look-ups' walk on the first record at or above the name; false when there is none.
  // DIR files list their pictures mostly in name order, so the name is often a few records on
  // from the last one: a few steps are cheaper than a new seek.
  bool find_from(const std::string& name) {
    if (!find_statement)
      find_statement =
          statement(std::string(kSelect) + " WHERE FILENAME >= ? ORDER BY FILENAME, SEQ");
    if (finding == Finding::at_end && name >= found_from) return false;
    if (finding == Finding::on_row && name >= found_from) {
      found_from = name;
      for (int steps = 0; finding_name() < name; ++steps) {
        if (steps == kFindSteps) return seek_from(name);
        if (!step_finding()) return false;
      }
      return true;
    }
    return seek_from(name);
  }

  bool seek_from(const std::string& name) {
    stop_finding();
    found_from = name;
    seek_key = name;
    bind_text(find_statement, 1, seek_key);
    return step_finding();
  }

  void finalize_statements() {
    stop_finding();
    for (auto& [sql, prepared] : statements) sqlite3_finalize(prepared);
    statements.clear();
    insert_statement = nullptr;
    insert_rows_statement = nullptr;
    find_statement = nullptr;
  }

  void bind_text(sqlite3_stmt* prepared, int parameter, std::string_view text) {
    if (sqlite3_bind_text(prepared, parameter, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC) != SQLITE_OK)
      engine_fault("cannot read");
  }

  // The row the statement stands on, into `record`.
  void take_row(sqlite3_stmt* prepared) { take_row(prepared, record); }
  static void take_row(sqlite3_stmt* prepared, PictureRecord& into) {
    std::string* columns[kColumnCount] = {&into.filename,   &into.filesize, &into.filedate,
                                          &into.horizontal, &into.vertical, &into.colors};
    for (int c = 0; c < kColumnCount; ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, c));
      columns[c]->assign(text ? text : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(prepared, c)));
    }
  }

  // Steps the statement to its end, handing over every row; the statement is reset after.
  void run(sqlite3_stmt* prepared, const Visitor& visit) {
    int result;
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
      take_row(prepared);
      visit(record);
    }
    sqlite3_reset(prepared);
    if (result != SQLITE_DONE) engine_fault("cannot read");
  }

  // Steps the statement to its end, every row into the walk's pages; the statement is reset
  // after. Ends early, false, when the caller leaves the walk.
  bool run(sqlite3_stmt* prepared, WalkPages& pages) {
    int result;
    bool left = false;
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
      WalkPages::Page* page = pages.room();
      left = !page;
      if (left) break;
      std::array<std::string_view, kColumnCount> columns;
      for (int c = 0; c < kColumnCount; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, c));
        if (text)
          columns[static_cast<std::size_t>(c)] = {
              text, static_cast<std::size_t>(sqlite3_column_bytes(prepared, c))};
      }
      page->add(columns);
    }
    sqlite3_reset(prepared);
    if (result != SQLITE_DONE && result != SQLITE_ROW) engine_fault("cannot read");
    return !left;
  }

  // Stores `count` records (1 or kRowsAtOnce) under the next insertion numbers, in one statement:
  // a statement's own work is then done once for many rows.
  void insert(const PictureRecord* added, std::size_t count) {
    sqlite3_stmt*& prepared = count == 1 ? insert_statement : insert_rows_statement;
    if (!prepared) {
      std::string sql =
          "INSERT INTO RESOLUTION (FILENAME, SEQ, FILESIZE, FILEDATE, HORIZONTAL, VERTICAL, "
          "COLORS) VALUES (?, ?, ?, ?, ?, ?, ?)";
      for (std::size_t r = 1; r < count; ++r) sql += ", (?, ?, ?, ?, ?, ?, ?)";
      prepared = statement(sql);
    }
    // Bound without a copy: the values live until the statement is reset below. The scan hands
    // over fields already at their columns' widths; only the others are stored anew.
    std::array<std::string, kColumnCount * kRowsAtOnce> stored;
    for (std::size_t r = 0; r < count; ++r) {
      const PictureRecord& row = added[r];
      const std::array<const std::string*, kColumnCount> fields = {
          &row.filename, &row.filesize, &row.filedate, &row.horizontal, &row.vertical, &row.colors};
      const int first = static_cast<int>(r) * (kColumnCount + 1);
      for (int c = 0; c < kColumnCount; ++c) {
        const std::string* value = fields[c];
        if (value->size() != kColumns[c].width) {
          std::string& kept = stored[r * kColumnCount + static_cast<std::size_t>(c)];
          kept = column_value(*value, static_cast<Column>(c));
          value = &kept;
        }
        const int parameter = first + (c == 0 ? 1 : c + 2);
        if (sqlite3_bind_text(prepared, parameter, value->data(), static_cast<int>(value->size()),
                              SQLITE_STATIC) != SQLITE_OK)
          engine_fault("cannot write");
      }
      sqlite3_bind_int64(prepared, first + 2, next_seq + static_cast<std::int64_t>(r));
    }
    int result = sqlite3_step(prepared);
    sqlite3_reset(prepared);
    if (result != SQLITE_DONE) engine_fault("cannot write");
    next_seq += static_cast<std::int64_t>(count);
  }

  // The order of an index, SEQ last, each column ascending or descending.
  static std::string order_by(const IndexDefinition& index, bool forward) {
    const char* suffix = forward ? "" : " DESC";
    std::string order = " ORDER BY ";
    for (int c = 0; c < index.column_count; ++c)
      order += std::string(kColumns[index.columns[c]].name) + suffix + ", ";
    return order + "SEQ" + suffix;
  }
};

// The batches of records on their way to the worker, used in turn; a batch is refilled once the
// job that stores it has run.
struct PictureTable::Batches {
  struct Batch {
    std::vector<PictureRecord> records = std::vector<PictureRecord>(kBatchSize);
    std::size_t count = 0;
    std::uint64_t job = 0;  // the worker's job that stores it
  };
  std::array<Batch, kBatches> slots;
  std::size_t filling = 0;
};

PictureTable::PictureTable(std::string store_name)
    : store_name_(std::move(store_name)),
      engine_(std::make_unique<Engine>(store_name_)),
      batches_(std::make_unique<Batches>()),
      pages_(std::make_unique<WalkPages>()) {}

PictureTable::~PictureTable() {
  // A fault that unwinds the caller ends the worker too: what was handed over is stored first.
  try {
    settle();
  } catch (...) {
  }
  worker_.stop();
  if (!engine_->db) return;
  // A run that ends by a fault still leaves a consistent store: there is no journal to roll back.
  engine_->finalize_statements();
  if (!sqlite3_get_autocommit(engine_->db))
    sqlite3_exec(engine_->db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(engine_->db);
}

void PictureTable::hand_over() {
  Batches& b = *batches_;
  Batches::Batch& batch = b.slots[b.filling];
  if (batch.count == 0) return;
  Engine* e = engine_.get();
  batch.job = worker_.post([e, &batch] {
    e->stop_finding();
    e->begin_writing();
    std::size_t i = 0;
    for (; i + kRowsAtOnce <= batch.count; i += kRowsAtOnce)
      e->insert(&batch.records[i], kRowsAtOnce);
    for (; i < batch.count; ++i) e->insert(&batch.records[i], 1);
  });
  b.filling = (b.filling + 1) % kBatches;
  Batches::Batch& next = b.slots[b.filling];
  worker_.wait_for(next.job);
  next.count = 0;
}

void PictureTable::settle() {
  if (walking_) fault("the picture table was queried by a visitor of its walk");
  drop_walk_ahead();
  hand_over();
  try {
    worker_.wait_all();
  } catch (...) {
    // Records handed over may not have been stored: the store answers from now on.
    names_known_ = false;
    throw;
  }
}

void PictureTable::drop_walk_ahead() {
  if (!ahead_.active) return;
  ahead_.active = false;
  pages_->stop();
  worker_.wait_for(ahead_.job);
  pages_->release();
}

void PictureTable::flush() {
  settle();
}

std::uint64_t PictureTable::start_pages(TableWorker::Job produce, std::size_t most,
                                        std::size_t room) {
  WalkPages& pages = *pages_;
  pages.start(most, room);
  return worker_.post([&pages, produce = std::move(produce)] {
    struct Finish {
      WalkPages& pages;
      ~Finish() { pages.finish(); }
    } finish{pages};
    produce();
  });
}

void PictureTable::visit_pages(std::uint64_t job, const Visitor& visit) {
  {
    // However the visitor leaves, the worker leaves the walk before the caller does.
    struct Leave {
      PictureTable& table;
      std::uint64_t job;
      ~Leave() {
        table.pages_->stop();
        table.worker_.wait_for(job);
        table.pages_->release();
        table.walking_ = false;
      }
    } leave{*this, job};
    walking_ = true;
    while (const WalkPages::Page* page = pages_->take()) {
      for (std::size_t i = 0; i < page->count(); ++i) {
        page->take(i, visited_);
        visit(visited_);
      }
      pages_->give_back();
    }
  }
  worker_.wait_all();
}

void PictureTable::open_table() {
  Engine& e = *engine_;
  if (e.db) return;
  // Only this table uses SQLite in the program: no counting of its memory, no lock for it.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  // SQLite does its own reads and writes of the store: only its name goes through name resolution.
  std::string path = dos::own_file(store_name_).text();
  e.path = path;
  // A store that cannot be set up is closed again before the fault, so the table stays closed.
  auto give_up = [&](std::string_view what) {
    std::string message = std::string(what) + " " + store_name_ + ": " +
                          (e.db ? sqlite3_errmsg(e.db) : "out of memory");
    e.finalize_statements();
    sqlite3_close_v2(e.db);
    e.db = nullptr;
    fault(message);
  };
  if (sqlite3_open_v2(path.c_str(), &e.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    give_up("cannot open");
  // A work file deleted at the end of the run: no journal, no waiting for the disk. Pages of
  // 16 kB (set before the table is made) take fewer steps per walk, look-up and insert than 4 kB.
  const std::string setup =
      std::string(
          "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
          "PRAGMA cache_size = -8192; ") +
      kCreate + "; BEGIN";
  if (sqlite3_exec(e.db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    give_up("cannot open");
  // A store opened again goes on numbering after its last record.
  sqlite3_stmt* last = nullptr;
  if (sqlite3_prepare_v2(e.db, "SELECT max(SEQ) FROM RESOLUTION", -1, &last, nullptr) != SQLITE_OK)
    give_up("cannot open");
  const int result = sqlite3_step(last);
  e.next_seq = result == SQLITE_ROW ? sqlite3_column_int64(last, 0) + 1 : 1;
  sqlite3_finalize(last);
  if (result != SQLITE_ROW) give_up("cannot open");
  // A store that holds records this table did not add (or lost some of its last ones): its
  // names are no longer all known.
  if (e.next_seq != static_cast<std::int64_t>(names_.added()) + 1) names_known_ = false;
}

void PictureTable::close() {
  shut(/*commit=*/true);
}

void PictureTable::discard() {
  // The run's transaction is rolled back by the close; without a journal, the store's file is
  // left as it happens to be, which no one reads again.
  shut(/*commit=*/false);
}

void PictureTable::shut(bool commit) {
  settle();
  worker_.stop();
  Engine& e = *engine_;
  if (!e.db) return;
  e.finalize_statements();
  if (commit && !sqlite3_get_autocommit(e.db)) e.execute("COMMIT", "cannot write");
  sqlite3_close_v2(e.db);
  e.db = nullptr;
}

bool PictureTable::is_open() const {
  return engine_->db != nullptr;
}

void PictureTable::add(const PictureRecord& record) {
  if (walking_) fault("the picture table was changed by a visitor of its walk");
  drop_walk_ahead();
  open_table();
  Batches::Batch& batch = batches_->slots[batches_->filling];
  // Copied into a record of the batch whose strings keep their room: no allocation per record.
  batch.records[batch.count++] = record;
  if (names_known_) names_.add(record);
  if (tally_) tally_(record, 1);
  if (batch.count == kBatchSize) hand_over();
}

const PictureRecord* PictureTable::find(std::string_view filename) {
  // A walk begun ahead goes on while the look-ups need no engine: nothing else is handed over.
  if (!ahead_.active) settle();
  open_table();
  const std::optional<std::string> name = stored_name(filename);
  if (!name) return nullptr;
  if (names_known_) {
    switch (names_.find(name_number(*name), found_)) {
      case NameIndex::Found::none:
        return nullptr;
      case NameIndex::Found::record:
        return &found_;
      case NameIndex::Found::in_store:
        break;
    }
  }
  settle();
  Engine& e = *engine_;
  if (!e.find_from(*name) || e.finding_name() != *name) return nullptr;
  e.take_row(e.find_statement);
  return &e.record;
}

void PictureTable::remove(std::string_view filename) {
  settle();
  open_table();
  Engine& e = *engine_;
  const std::optional<std::string> name = stored_name(filename);
  if (!name) return;
  if (names_known_) names_.remove(name_number(*name));
  e.stop_finding();
  e.begin_writing();
  if (tally_) {
    sqlite3_stmt* records = e.statement(std::string(kSelect) + " WHERE FILENAME = ?");
    e.bind_text(records, 1, *name);
    e.run(records, [&](const PictureRecord& record) { tally_(record, -1); });
  }
  sqlite3_stmt* prepared = e.statement("DELETE FROM RESOLUTION WHERE FILENAME = ?");
  e.bind_text(prepared, 1, *name);
  const int result = sqlite3_step(prepared);
  sqlite3_reset(prepared);
  if (result != SQLITE_DONE) e.engine_fault("cannot write");
}

std::int64_t PictureTable::count() {
  if (!ahead_.active) settle();
  open_table();
  if (names_known_) return static_cast<std::int64_t>(names_.count());
  settle();
  Engine& e = *engine_;
  sqlite3_stmt* prepared = e.statement("SELECT count(*) FROM RESOLUTION");
  if (sqlite3_step(prepared) != SQLITE_ROW) {
    sqlite3_reset(prepared);
    e.engine_fault("cannot read");
  }
  std::int64_t count = sqlite3_column_int64(prepared, 0);
  sqlite3_reset(prepared);
  return count;
}

void PictureTable::walk(const Visitor& visit) {
  settle();
  open_table();
  Engine& e = *engine_;
  sqlite3_stmt* prepared = e.statement(std::string(kSelect) + " ORDER BY SEQ");
  visit_pages(start_pages([&e, prepared, this] { e.run(prepared, *pages_); }, kPages, kAnyRoom),
              visit);
}

void PictureTable::walk(TableIndex order, Direction direction, const Visitor& visit) {
  if (ahead_.active && ahead_.order == order && ahead_.direction == direction) {
    ahead_.active = false;
    visit_pages(ahead_.job, visit);
    return;
  }
  settle();
  visit_pages(start_walk(order, direction, kPages, kAnyRoom), visit);
}

void PictureTable::walk_ahead(TableIndex order, Direction direction) {
  settle();
  ahead_ = {true, order, direction, start_walk(order, direction, kPagesAhead, kRoomAhead)};
}

std::uint64_t PictureTable::start_walk(TableIndex order, Direction direction, std::size_t most,
                                       std::size_t room) {
  open_table();
  Engine& e = *engine_;
  // In name order the table's key is walked; any other order is sorted as the walk begins, one
  // pass over the table, cheaper than an index made and then walked.
  sqlite3_stmt* prepared = e.statement(
      std::string(kSelect) + Engine::order_by(find_index(order), direction == Direction::forward));
  return start_pages([&e, prepared, this] { e.run(prepared, *pages_); }, most, room);
}

void PictureTable::walk_repeated(const Visitor& visit) {
  settle();
  open_table();
  Engine& e = *engine_;
  if (names_known_) {
    sqlite3_stmt* records = e.statement(std::string(kSelect) + " WHERE FILENAME = ? ORDER BY SEQ");
    // In name order, as bytes compare in the table's key; each stored more than once.
    const std::vector<std::uint64_t> repeated = names_.repeated();
    visit_pages(start_pages(
                    [&e, records, &repeated, this] {
                      for (const std::uint64_t number : repeated) {
                        const std::string name = name_of_number(number);
                        e.bind_text(records, 1, name);
                        if (!e.run(records, *pages_)) return;
                      }
                    },
                    kPages, kAnyRoom),
                visit);
    return;
  }
  sqlite3_stmt* prepared =
      e.statement(std::string(kSelect) +
                  " WHERE FILENAME IN (SELECT FILENAME FROM RESOLUTION GROUP BY FILENAME "
                  "HAVING count(*) > 1) ORDER BY FILENAME, SEQ");
  visit_pages(start_pages([&e, prepared, this] { e.run(prepared, *pages_); }, kPages, kAnyRoom),
              visit);
}
