// The picture table on SQLite: the RESOLUTION table and its named indexes in the work file
// PIXTAL.$$2, and a cursor over the current index that keeps one stepping statement open for a
// walk.
#include "reporter/picture_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>

#include "files/dos_files.h"
#include "process/fault.h"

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

// The program's own indexes, in the order of TableIndex: the only names that ever reach CREATE
// INDEX or INDEXED BY.
struct IndexDefinition {
  std::string_view name;
  std::string_view key;  // index columns in key order, as the CREATE INDEX names them
  std::array<int, 4> columns;
  int column_count;
};

constexpr std::array<IndexDefinition, 15> kIndexes = {{
    {"F", "filename", {kFilename}, 1},
    {"DateName", "filedate, filename", {kFiledate, kFilename}, 2},
    {"DateSize", "filedate, filesize", {kFiledate, kFilesize}, 2},
    {"DateVerName", "filedate, vertical, filename", {kFiledate, kVertical, kFilename}, 3},
    {"DateVerSize", "filedate, vertical, filesize", {kFiledate, kVertical, kFilesize}, 3},
    {"DateHorVerName",
     "filedate, horizontal, vertical, filename",
     {kFiledate, kHorizontal, kVertical, kFilename},
     4},
    {"DateHorVerSize",
     "filedate, horizontal, vertical, filesize",
     {kFiledate, kHorizontal, kVertical, kFilesize},
     4},
    {"VerName", "vertical, filename", {kVertical, kFilename}, 2},
    {"VerSize", "vertical, filesize", {kVertical, kFilesize}, 2},
    {"VerDateName", "vertical, filedate, filename", {kVertical, kFiledate, kFilename}, 3},
    {"VerDateSize", "vertical, filedate, filesize", {kVertical, kFiledate, kFilesize}, 3},
    {"HorVerName", "horizontal, vertical, filename", {kHorizontal, kVertical, kFilename}, 3},
    {"HorVerSize", "horizontal, vertical, filesize", {kHorizontal, kVertical, kFilesize}, 3},
    {"HorVerDateName",
     "horizontal, vertical, filedate, filename",
     {kHorizontal, kVertical, kFiledate, kFilename},
     4},
    {"HorVerDateSize",
     "horizontal, vertical, filedate, filesize",
     {kHorizontal, kVertical, kFiledate, kFilesize},
     4},
}};

// In the order of TableIndex.
const IndexDefinition& find_index(TableIndex index) {
  return kIndexes[static_cast<std::size_t>(index)];
}

std::string column_value(std::string_view text, Column column) {
  const ColumnShape& shape = kColumns[column];
  return shape.left_aligned ? left_column(text, shape.width) : right_column(text, shape.width);
}

// How far a seek goes on along the last seek's walk before it seeks afresh.
constexpr int kSeekSteps = 4;

constexpr const char* kSelect =
    "SELECT rowid, FILENAME, FILESIZE, FILEDATE, HORIZONTAL, VERTICAL, COLORS FROM RESOLUTION";

}  // namespace

std::string left_column(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string right_column(std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  std::string s(width - text.size(), ' ');
  s += text;
  return s;
}

// Where the cursor stands. first, last and after are moves not carried out yet: a move_first
// that a seek follows costs nothing, and a delete re-seeks only when the next record is wanted.
enum class Position { none, on_row, first, last, after };

struct PictureTable::Engine {
  explicit Engine(const std::string& store_name) : store_name(store_name) {}

  const std::string& store_name;
  sqlite3* db = nullptr;
  const IndexDefinition* index = nullptr;  // nullptr: rowid order
  std::map<std::string, sqlite3_stmt*> statements;
  sqlite3_stmt* insert_statement = nullptr;  // one of `statements`, kept at hand for the scans
  // The seek of the index `seek_index`, one of `statements`, kept at hand for the DIR annotation.
  sqlite3_stmt* seek_statement = nullptr;
  const IndexDefinition* seek_index = nullptr;

  // The indexes made since the store was opened, by TableIndex.
  std::uint32_t indexes_made = 0;

  Position position = Position::none;
  // The current record (on_row), or the key that a pending move goes on from (after).
  std::int64_t rowid = 0;
  std::array<std::string, kColumnCount> values;
  // The statement whose last step gave the current record, and its direction.
  sqlite3_stmt* stepping = nullptr;
  bool stepping_forward = true;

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

  void finalize_statements() {
    stop_stepping();
    for (auto& [sql, prepared] : statements) sqlite3_finalize(prepared);
    statements.clear();
    insert_statement = nullptr;
    seek_statement = nullptr;
    seek_index = nullptr;
  }

  void stop_stepping() {
    if (stepping) sqlite3_reset(stepping);
    stepping = nullptr;
  }

  void bind_text(sqlite3_stmt* prepared, int parameter, const std::string& text) {
    if (sqlite3_bind_text(prepared, parameter, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      engine_fault("cannot read");
  }

  // Steps the statement: its row becomes the current record, or, when it has none, the cursor is
  // at the end.
  void step(sqlite3_stmt* prepared) {
    int result = sqlite3_step(prepared);
    if (result == SQLITE_ROW) {
      rowid = sqlite3_column_int64(prepared, 0);
      for (int c = 0; c < kColumnCount; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, c + 1));
        values[c].assign(text ? text : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(prepared, c + 1)));
      }
      position = Position::on_row;
      return;
    }
    sqlite3_reset(prepared);
    if (result != SQLITE_DONE) engine_fault("cannot read");
    stepping = nullptr;
    position = Position::none;
  }

  // The key of the current index with the rowid last, and its order.
  std::string key_list() const {
    std::string key;
    if (index) {
      key += index->key;
      key += ", ";
    }
    return key + "rowid";
  }

  std::string order_by(bool forward) const {
    std::string order = " ORDER BY ";
    std::string suffix = forward ? "" : " DESC";
    if (index) {
      for (int c = 0; c < index->column_count; ++c)
        order += std::string(kColumns[index->columns[c]].name) + suffix + ", ";
    }
    return order + "rowid" + suffix;
  }

  std::string source() const {
    std::string from = kSelect;
    if (index) from += " INDEXED BY \"" + std::string(index->name) + "\"";
    return from;
  }

  void walk(sqlite3_stmt* prepared, bool forward) {
    stop_stepping();
    stepping = prepared;
    stepping_forward = forward;
    step(prepared);
  }

  // A walk from one end of the current index.
  void start_walk(bool forward) { walk(statement(source() + order_by(forward)), forward); }

  // A walk from the key of the current (or just deleted) record, that record excluded.
  void walk_on(bool forward) {
    std::string placeholders;
    int count = index ? index->column_count + 1 : 1;
    for (int p = 0; p < count; ++p) placeholders += p ? ", ?" : "?";
    sqlite3_stmt* prepared =
        statement(source() + " WHERE (" + key_list() + ") " + (forward ? ">" : "<") + " (" +
                  placeholders + ")" + order_by(forward));
    int parameter = 1;
    if (index)
      for (int c = 0; c < index->column_count; ++c)
        bind_text(prepared, parameter++, values[index->columns[c]]);
    sqlite3_bind_int64(prepared, parameter, rowid);
    walk(prepared, forward);
  }

  // Carries out a pending move.
  void settle() {
    switch (position) {
      case Position::first:
        start_walk(true);
        break;
      case Position::last:
        start_walk(false);
        break;
      case Position::after:
        walk_on(true);
        break;
      case Position::none:
      case Position::on_row:
        break;
    }
  }

  void move(bool forward) {
    settle();
    if (position != Position::on_row) return;
    if (stepping && stepping_forward == forward)
      step(stepping);
    else
      walk_on(forward);
  }
};

PictureTable::PictureTable(std::string store_name)
    : store_name_(std::move(store_name)), engine_(std::make_unique<Engine>(store_name_)) {}

PictureTable::~PictureTable() {
  if (!engine_->db) return;
  // A run that ends by a fault still leaves a consistent store: there is no journal to roll back.
  engine_->finalize_statements();
  sqlite3_exec(engine_->db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(engine_->db);
}

void PictureTable::open_table() {
  Engine& e = *engine_;
  if (e.db) return;
  // Only this table uses SQLite in the program: no counting of its memory, no lock for it.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  // SQLite does its own reads and writes of the store: only its name goes through name resolution.
  std::string path = dos::own_file(store_name_).text();
  // A store that cannot be set up is closed again before the fault, so the table stays closed.
  auto give_up = [&](std::string_view what) {
    std::string message = std::string(what) + " " + store_name_ + ": " +
                          (e.db ? sqlite3_errmsg(e.db) : "out of memory");
    sqlite3_close_v2(e.db);
    e.db = nullptr;
    fault(message);
  };
  if (sqlite3_open_v2(path.c_str(), &e.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    give_up("cannot open");
  // A work file deleted at the end of the run: no journal, no waiting for the disk. Pages of
  // 16 kB (set before the table is made) take fewer steps per walk, seek and insert than 4 kB.
  const char* setup =
      "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
      "PRAGMA cache_size = -8192; "
      "CREATE TABLE IF NOT EXISTS RESOLUTION (FILENAME TEXT NOT NULL, FILESIZE TEXT NOT NULL, "
      "FILEDATE TEXT NOT NULL, HORIZONTAL TEXT NOT NULL, VERTICAL TEXT NOT NULL, "
      "COLORS TEXT NOT NULL); "
      "BEGIN";
  if (sqlite3_exec(e.db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) give_up("cannot open");
  e.index = nullptr;
  e.position = Position::none;
}

void PictureTable::close() {
  Engine& e = *engine_;
  if (!e.db) return;
  e.indexes_made = 0;
  e.finalize_statements();
  e.execute("COMMIT", "cannot write");
  sqlite3_close_v2(e.db);
  e.db = nullptr;
  e.index = nullptr;
  e.position = Position::none;
}

bool PictureTable::is_open() const {
  return engine_->db != nullptr;
}

static void require_open(const PictureTable& table, const std::string& store_name) {
  if (!table.is_open()) fault("the picture table in " + store_name + " is not open");
}

void PictureTable::add(const PictureRecord& record) {
  open_table();
  insert(record);
}

std::optional<PictureRecord> PictureTable::find(std::string_view filename) {
  open_table();
  use_index(TableIndex::name);
  move_first();
  seek_equal(filename);
  if (at_end()) return std::nullopt;
  return retrieve();
}

void PictureTable::remove(std::string_view filename) {
  open_table();
  use_index(TableIndex::name);
  const std::string stored =
      column_value(filename.substr(0, filename.find_last_not_of(' ') + 1), kFilename);
  move_first();
  seek_equal(filename);
  while (!at_end() && retrieve().filename == stored) delete_current();
}

std::int64_t PictureTable::count() {
  open_table();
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
  open_table();
  Engine& e = *engine_;
  e.stop_stepping();
  e.index = nullptr;
  e.position = Position::none;
  for (move_first(); !at_end(); move_next()) visit(retrieve());
}

void PictureTable::walk(TableIndex order, Direction direction, const Visitor& visit) {
  open_table();
  use_index(order);
  const bool forward = direction == Direction::forward;
  if (forward) {
    move_first();
  } else {
    move_last();
  }
  while (!at_end()) {
    visit(retrieve());
    if (forward) {
      move_next();
    } else {
      move_previous();
    }
  }
}

void PictureTable::use_index(TableIndex which) {
  Engine& e = *engine_;
  const IndexDefinition& index = find_index(which);
  if (e.index == &index) return;
  const std::uint32_t bit = 1u << static_cast<unsigned>(which);
  if (!(e.indexes_made & bit)) {
    create_index(which);
    e.indexes_made |= bit;
  }
  set_index(which);
}

void PictureTable::insert(const PictureRecord& record) {
  require_open(*this, store_name_);
  Engine& e = *engine_;
  // Writing while a walk is open would leave the walk's further rows undefined.
  e.stop_stepping();
  if (!e.insert_statement)
    e.insert_statement = e.statement(
        "INSERT INTO RESOLUTION (FILENAME, FILESIZE, FILEDATE, HORIZONTAL, VERTICAL, COLORS) "
        "VALUES (?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* prepared = e.insert_statement;
  const std::array<const std::string*, kColumnCount> fields = {&record.filename, &record.filesize,
                                                               &record.filedate, &record.horizontal,
                                                               &record.vertical, &record.colors};
  // Bound without a copy: the values live until the statement is reset below. The scan hands
  // over fields already at their columns' widths; only the others are stored anew.
  std::array<std::string, kColumnCount> stored;
  for (int c = 0; c < kColumnCount; ++c) {
    const std::string* value = fields[c];
    if (value->size() != kColumns[c].width) {
      stored[c] = column_value(*value, static_cast<Column>(c));
      value = &stored[c];
    }
    if (sqlite3_bind_text(prepared, c + 1, value->data(), static_cast<int>(value->size()),
                          SQLITE_STATIC) != SQLITE_OK)
      e.engine_fault("cannot write");
  }
  int result = sqlite3_step(prepared);
  sqlite3_reset(prepared);
  if (result != SQLITE_DONE) e.engine_fault("cannot write");
}

PictureRecord PictureTable::retrieve() {
  require_open(*this, store_name_);
  Engine& e = *engine_;
  e.settle();
  if (e.position != Position::on_row)
    fault("no current record in the picture table in " + store_name_);
  return {e.values[kFilename],   e.values[kFilesize], e.values[kFiledate],
          e.values[kHorizontal], e.values[kVertical], e.values[kColors]};
}

void PictureTable::delete_current() {
  require_open(*this, store_name_);
  Engine& e = *engine_;
  e.settle();
  if (e.position != Position::on_row)
    fault("no current record to delete in the picture table in " + store_name_);
  e.stop_stepping();
  sqlite3_stmt* prepared = e.statement("DELETE FROM RESOLUTION WHERE rowid = ?");
  sqlite3_bind_int64(prepared, 1, e.rowid);
  if (sqlite3_step(prepared) != SQLITE_DONE) {
    sqlite3_reset(prepared);
    e.engine_fault("cannot write");
  }
  sqlite3_reset(prepared);
  // The deleted record's key stays as the place the next record is found from.
  e.position = Position::after;
}

void PictureTable::create_index(TableIndex which) {
  const IndexDefinition& index = find_index(which);
  require_open(*this, store_name_);
  Engine& e = *engine_;
  e.finalize_statements();
  e.execute("CREATE INDEX IF NOT EXISTS \"" + std::string(index.name) + "\" ON RESOLUTION (" +
                std::string(index.key) + ")",
            "cannot write");
}

void PictureTable::set_index(TableIndex which) {
  const IndexDefinition& index = find_index(which);
  require_open(*this, store_name_);
  Engine& e = *engine_;
  sqlite3_stmt* prepared =
      e.statement("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?");
  e.bind_text(prepared, 1, std::string(index.name));
  int result = sqlite3_step(prepared);
  sqlite3_reset(prepared);
  if (result != SQLITE_ROW && result != SQLITE_DONE) e.engine_fault("cannot read");
  if (result == SQLITE_DONE)
    fault("the index " + std::string(index.name) + " has not been created in " + store_name_);
  e.stop_stepping();
  e.index = &index;
  e.position = Position::none;
}

void PictureTable::move_first() {
  require_open(*this, store_name_);
  // A seek's walk stays open: a seek that follows may go on from it (see seek_equal). Every other
  // way on starts a walk of its own, which ends this one.
  if (engine_->stepping != engine_->seek_statement) engine_->stop_stepping();
  engine_->position = Position::first;
}

void PictureTable::move_last() {
  require_open(*this, store_name_);
  engine_->stop_stepping();
  engine_->position = Position::last;
}

void PictureTable::move_next() {
  require_open(*this, store_name_);
  engine_->move(true);
}

void PictureTable::move_previous() {
  require_open(*this, store_name_);
  engine_->move(false);
}

bool PictureTable::at_end() {
  if (!is_open()) return true;
  engine_->settle();
  return engine_->position != Position::on_row;
}

void PictureTable::seek_equal(std::string_view key) {
  require_open(*this, store_name_);
  Engine& e = *engine_;
  if (!e.index) fault("seek in the picture table in " + store_name_ + " without an index");
  Column column = static_cast<Column>(e.index->columns[0]);
  const ColumnShape& shape = kColumns[column];
  std::size_t end = key.find_last_not_of(' ');
  key = end == std::string_view::npos ? std::string_view() : key.substr(0, end + 1);
  if (!shape.left_aligned) key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
  if (key.size() > shape.width) {
    e.stop_stepping();
    e.position = Position::none;
    return;
  }
  std::string wanted = column_value(key, column);
  // DIR files list their pictures mostly in name order, so the wanted key is often a few records
  // on from the last one sought: a few steps of that seek's walk are cheaper than a new seek.
  if (e.stepping == e.seek_statement && e.seek_index == e.index && e.values[column] < wanted) {
    for (int steps = 0; steps < kSeekSteps && e.stepping && e.values[column] < wanted; ++steps)
      e.step(e.stepping);
    if (!e.stepping) return;  // no key at or above the wanted one
    if (e.values[column] >= wanted) {
      e.position = Position::on_row;
      if (e.values[column] != wanted) {
        e.stop_stepping();
        e.position = Position::none;
      }
      return;
    }
  }
  e.stop_stepping();
  // Walks on from the first key at or above the wanted one, so a move_next after the seek is
  // one step.
  if (e.seek_index != e.index) {
    e.seek_statement =
        e.statement(e.source() + " WHERE " + shape.name + " >= ?" + e.order_by(true));
    e.seek_index = e.index;
  } else {
    sqlite3_reset(e.seek_statement);
  }
  sqlite3_stmt* prepared = e.seek_statement;
  e.bind_text(prepared, 1, wanted);
  e.walk(prepared, true);
  if (e.position == Position::on_row && e.values[column] != wanted) {
    e.stop_stepping();
    e.position = Position::none;
  }
}
