// What the directory scan made of one file line of a listing: the scan hands it on to whoever
// wants to know (pixtal --check, which tells from it why a DIR entry gets no tag).
#pragma once

#include <string_view>

#include "reporter/picture_table.h"

struct ScannedFile {
  enum class Kind {
    picture,    // loaded into the picture table
    too_small,  // a GIF of 511 bytes or less, not loaded
    damaged,    // listed in PIXTAL.BAD
  };
  std::string_view entry;  // the picture folder as configured
  std::string_view name;   // the file's name as the listing gives it
  Kind kind;
  const PictureRecord* record;  // the picture's record (picture, too_small), else null
  bool cut_short = false;       // damaged: a GIF that does not end with its trailer
};
