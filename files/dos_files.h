// The DOS file services over the file system (file_system.h): DOS names resolved to host paths,
// the directory search (find first / find next), file tests and whole-file operations.
//
// Name resolution is the one way from a DOS name to a host path: \ and / both separate folders; a
// leading / or \ starts at the root, anything else at the current folder; every component is looked
// up exactly first, then with the letters folded (several case variants: the first in byte order).
// A drive letter such as C: is an ordinary part of the name: a colon ends a component as a
// separator does, so C:\PICS and C:PICS both name PICS inside a folder "C:". A name that does not
// resolve keeps the program's own spelling for its missing parts, so a new file is created with
// the spelling the program uses.
//
// A name is not there when it or a folder on its way is missing, or lies in a folder that may not
// be read. A lookup that fails for any other cause (a disk error) is a Fault "cannot look up
// <name>: <cause>", in name resolution and in the directory search alike: it is never taken for a
// missing file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/dos_names.h"
#include "files/host_path.h"
#include "files/name_search.h"

namespace dos {

// The host path of a DOS name, resolved component by component as above.
HostPath resolve(const DosName& name);

// The host path of a file a program makes under its own fixed name (a report, a list, a work
// file): its folder is resolved as above, its last part is exactly that spelling, so it never
// lands on a file of another spelling (a program or script named pixtal beside the report PIXTAL).
HostPath own_file(const DosName& fixed_name);

// Deletes a file of the program's own fixed name when it is there; a file that cannot be deleted
// is a Fault "cannot delete <name>: <cause>".
void delete_own_file(const DosName& fixed_name);

// One match of a directory search, as DOS reports it.
struct FoundFile {
  std::string name;       // the 8.3 name in upper case (an exact long host name is kept as it is)
  std::string host_name;  // its spelling in the folder
  std::uint8_t attributes = 0;  // 0x20 archive, plus 0x01 read-only without the owner's write bit
  std::uint16_t date = 0;       // packed DOS date of the modification time
  std::uint16_t time = 0;       // packed DOS time of the modification time
  std::uint64_t size = 0;
};

// The directory search over one pattern: the matches of a NameSearch (name_search.h), each
// examined once they are found, that are ordinary files (regular files after following symbolic
// links; never directories, FIFOs, sockets, devices or names starting with a dot), in its order.
// A match is opened only by open_found().
class DirectorySearch {
 public:
  // Starts the search; false when nothing matches (also when the directory does not exist).
  bool find_first(const DosName& pattern);
  // Moves to the next match; false when there are no more.
  bool find_next();
  const FoundFile& found() const { return matches_[next_ - 1]; }
  // Where the current match is on the host.
  HostPath found_path() const;
  // Opens the current match for reading, from the searched folder: a handle of file_system(), or
  // -1 (errno set).
  int open_found() const;

 private:
  NameSearch names_;
  std::vector<FoundFile> matches_;
  std::size_t next_ = 0;
};

// True when a directory search for the name finds at least one ordinary file.
bool file_exists(const DosName& name);

// The length of an existing file, or nothing when it cannot be found.
std::optional<std::uint64_t> file_length(const DosName& name);

// Deletes a file; false (errno set) when it cannot.
bool delete_file(const DosName& name);
bool delete_file(const HostPath& path);

// Renames a file; false (errno set) when it cannot. The new name is resolved like any other.
bool rename_file(const DosName& from, const DosName& to);

}  // namespace dos
