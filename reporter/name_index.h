// The names of the picture table's records, held in memory beside the store: each record's name
// and, when its values have their usual form (digits without leading zeros, a YYYY/MM/DD date),
// the values themselves. A look-up by name then needs no engine, and the names stored more than
// once are found without a walk of the table.
#pragma once

#include <cstdint>
#include <vector>

#include "reporter/packed_record.h"
#include "reporter/picture_record.h"

class NameIndex {
 public:
  // A record as it is handed to the table: each field is taken as its column stores it.
  void add(const PictureRecord& record);
  // Every record under the name (its eight stored bytes as one number) is gone.
  void remove(std::uint64_t name);

  enum class Found {
    none,      // no record under the name
    record,    // the one record under the name, into `record`
    in_store,  // more than one, or values not all in their usual form: the store has them
  };
  Found find(std::uint64_t name, PictureRecord& record);

  // The names of more than one record, in name order.
  std::vector<std::uint64_t> repeated();
  // Records added, removed ones included.
  std::size_t added() const { return entries_.size(); }
  // Records added and not removed.
  std::size_t count() const { return entries_.size() - removed_; }

 private:
  // 24 bytes: a million pictures in 24 MB. The marks share the date's word.
  struct Entry {
    PackedRecord record;  // its values only when usual()
    bool usual() const { return record.date & kUsual; }
    bool removed() const { return record.date & kRemoved; }
  };
  static constexpr std::uint32_t kUsual = 1u << 27;
  static constexpr std::uint32_t kRemoved = 1u << 28;
  static_assert((kUsual & PackedRecord::kDateBits) == 0);
  void sort();
  // Where the first entry of the name is, or would be.
  std::size_t first_at_or_above(std::uint64_t name);

  std::vector<Entry> entries_;
  bool sorted_ = true;
  std::size_t next_ = 0;  // where the last name looked up was
  std::size_t removed_ = 0;
};
