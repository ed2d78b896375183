// A matched file as the lister reads it: opened without waiting, its size and date taken from the
// opened file, only a regular file read: its 13 header bytes and, for a GIF, a few bytes at its
// end, to see whether it was cut short. A FIFO or device that took a match's place is never read
// and never waited for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "lister/gif_header.h"

struct GifFile {
  enum class Outcome {
    not_a_file,   // gone, or not a regular file (even through a link): not listed at all
    cannot_open,  // a regular file that could not be opened or read
    not_gif,
    gif,
  };
  Outcome outcome = Outcome::not_a_file;
  GifHeaderInfo info;      // for gif
  bool cut_short = false;  // for gif: it does not end with its trailer, padding aside
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970
};

// Reads the file `name` of an open folder (a handle of the file system); `kind` is what the
// folder says it is. The file is closed again before this returns. A lookup that fails for
// another cause than a missing file is a Fault "cannot look up <shown>: ...".
GifFile read_gif_file(int folder, const std::string& name, dos::FileKind kind,
                      std::string_view shown);
