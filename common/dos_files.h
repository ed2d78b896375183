// The DOS file services over POSIX: DOS names resolved to host paths, the directory search
// (find first / find next), file tests and whole-file operations. Nothing outside this layer calls
// open, opendir, rename or unlink with a name from a configuration file or a command line.
//
// Name resolution: \ and / both separate directories; a leading / or \ starts at the root; every
// component is looked up exactly first, then with the letters folded (several case variants: the
// first in byte order). A drive letter such as C: is an ordinary part of the name: a colon ends a
// component as a separator does, so C:\PICS and C:PICS both name PICS inside a folder "C:". A name
// that does not resolve keeps the program's own spelling for its missing parts, so a new file is
// created with the spelling the program uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The host path for a DOS name: resolved component by component as above.
std::string host_path(std::string_view dos_name);

// One match of a directory search, as DOS reports it.
struct FoundFile {
  std::string name;       // the 8.3 name in upper case (an exact long host name is kept as it is)
  std::string host_path;  // where the file is on the host
  std::uint8_t attributes = 0;  // 0x20 archive, plus 0x01 read-only without the owner's write bit
  std::uint16_t date = 0;       // packed DOS date of the modification time
  std::uint16_t time = 0;       // packed DOS time of the modification time
  std::uint64_t size = 0;
};

// The directory search over one pattern: ordinary files only (regular files after following
// symbolic links; never directories, FIFOs, sockets, devices or names starting with a dot). With
// wildcards in its last part the search sees only host names that are valid 8.3 names, matched
// with the DOS wildcard rules; case variants of one name give one match, the file that name
// resolution reaches. Without wildcards it finds the one named file whatever its form. Matches come
// in byte order of their reported names. Files are examined, never opened.
class DirectorySearch {
 public:
  // Starts the search; false when nothing matches (also when the directory does not exist).
  bool find_first(std::string_view pattern);
  // Moves to the next match; false when there are no more.
  bool find_next();
  const FoundFile& found() const { return matches_[next_ - 1]; }

 private:
  std::vector<FoundFile> matches_;
  std::size_t next_ = 0;
};

// True when a directory search for the name finds at least one ordinary file.
bool file_exists(std::string_view dos_name);

// The length of an existing file, or nothing when it cannot be found.
std::optional<std::uint64_t> file_length(std::string_view dos_name);

// Deletes a file; false (errno set) when it cannot.
bool delete_file(std::string_view dos_name);

// Renames a file; false (errno set) when it cannot. The new name is resolved like any other.
bool rename_file(std::string_view from, std::string_view to);

// Gives `to` the permission bits of `from` (and, where allowed, its owner); false (errno set) when
// the bits cannot be set.
bool copy_permissions(std::string_view from, std::string_view to);

}  // namespace dos
