// A picture record whose values have the form the scan gives them, in 24 bytes: the name as one
// number, the size below 2^48, the sides and the colour count up to 65535, a YYYY/MM/DD date.
// Packed, it gives back exactly the columns the store keeps for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "reporter/picture_record.h"

struct PackedRecord {
  std::uint64_t name;  // its eight stored bytes
  std::uint32_t size_low;
  std::uint16_t size_high;
  std::uint16_t horizontal, vertical, colors;
  std::uint32_t date;  // YYYYMMDD in the low bits (kDateBits); the bits above are the holder's

  static constexpr std::uint32_t kDateBits = (1u << 27) - 1;

  // The record as the store keeps it (each field put in its column); false when a value has
  // another form.
  static bool pack(const PictureRecord& record, PackedRecord& into);
  // The columns as the store gives them (name, size, date, horizontal, vertical, colours), each
  // exactly its column's width; false otherwise.
  static bool pack_stored(const std::array<std::string_view, 6>& columns, PackedRecord& into);
  // Every column at its full width, in the room `into` keeps.
  void unpack(PictureRecord& into) const;
};
static_assert(sizeof(PackedRecord) == 24);
