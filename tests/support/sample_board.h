// Test support: the sample board of examples/board copied into a scratch folder, with the picture
// dates of examples/picture-dates, and a snapshot of a folder tree for "nothing was touched".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/scratch.h"

namespace testing_support {

// A path inside the source tree.
std::string source_path(const std::string& relative);

// Copies examples/board into the folder `board` (made when missing) and gives every picture the
// date of examples/picture-dates, read as UTC. Fails the test when either cannot be done.
void copy_sample_board(const std::string& board);
void copy_sample_board(const ScratchDir& board);

// One file or folder of a snapshot: its kind, bytes, mode and modification time.
struct FileState {
  bool folder = false;
  std::string bytes;
  std::uint32_t mode = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileState&) const = default;
};

// Every entry under `folder` (symbolic links not followed), by its path relative to `folder`.
std::map<std::string, FileState> folder_snapshot(const std::string& folder);

}  // namespace testing_support
