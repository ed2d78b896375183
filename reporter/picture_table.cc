// Placeholder until the picture table is built.
#include "reporter/picture_table.h"

#include "common/fault.h"

struct PictureTable::Engine {};
std::string left_column(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}
std::string right_column(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  return std::string(width - s.size(), ' ') + s;
}
PictureTable::PictureTable(std::string store_name) : store_name_(std::move(store_name)) {}
PictureTable::~PictureTable() = default;
void PictureTable::open_table() {}
void PictureTable::close_table() {}
bool PictureTable::is_open() const { return false; }
void PictureTable::insert(const PictureRecord&) {}
PictureRecord PictureTable::retrieve() { return {}; }
std::int64_t PictureTable::record_count() { return 0; }
void PictureTable::delete_current() {}
void PictureTable::create_index(std::string_view) {}
void PictureTable::delete_index(std::string_view) {}
void PictureTable::set_index(std::string_view) {}
void PictureTable::move_first() {}
void PictureTable::move_last() {}
void PictureTable::move_next() {}
void PictureTable::move_previous() {}
bool PictureTable::at_end() { return true; }
void PictureTable::seek_equal(std::string_view) {}
