// The picture table "RESOLUTION": one record of six fixed-width text columns per valid GIF, with
// named indexes, ordered moves in both directions and an exact-match seek. Kept in an SQLite
// database in the work file PIXTAL.$$2. Keys compare as bytes; equal keys keep insertion order, so
// a backward walk is exactly the reverse of a forward one. An engine error is a Fault.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

  // Opens the table, creating store and table when missing; no index is current, so moves visit
  // every record once (in insertion order).
  void open_table();
  void close_table();
  bool is_open() const;

  // Stores a record; each field is put in its column by the rules above.
  void insert(const PictureRecord& record);
  // The current record, every column at its full width.
  PictureRecord retrieve();
  std::int64_t record_count();
  // Removes the current record; the next one in the current index becomes current.
  void delete_current();

  // Creating an existing index or deleting a missing one is harmless.
  void create_index(TableIndex index);
  void delete_index(TableIndex index);
  // Makes the index current (always followed by a move or a seek); one not created is a Fault.
  void set_index(TableIndex index);

  void move_first();
  void move_last();
  void move_next();
  void move_previous();
  // True when there is no current record.
  bool at_end();
  // With "F" current: the first record whose FILENAME equals the key, trailing blanks ignored.
  void seek_equal(std::string_view key);

 private:
  struct Engine;
  std::string store_name_;
  std::unique_ptr<Engine> engine_;
};
