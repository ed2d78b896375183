// The names a DOS pattern matches in one folder, in the order the directory search yields them,
// found without looking at the files themselves: what each match is, is taken when it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/dos_names.h"
#include "files/file_system.h"
#include "files/host_path.h"

namespace dos {

// After a lookup that failed (errno set): true when that means the name is not there (it or a
// folder on its way is missing, or lies in a folder that may not be read, which DOS too shows as
// not found). Any other cause (a disk error) is a Fault "cannot look up <shown>: <cause>", never
// taken for a missing file.
bool absent(std::string_view shown);

// The first name in byte order in an open folder that equals `name` with letters a-z/A-Z folded;
// nothing when there is none (or the folder is missing).
std::optional<std::string> first_case_variant(FileSystem& fs, int folder, std::string_view name,
                                              std::string_view shown);

// One match: the name as DOS reports it, its spelling in the folder and its kind where the folder
// says (unknown or link: only the file's status tells). Valid until the next find or the end of
// the search.
struct NameMatch {
  std::string_view name;
  std::string_view host_name;
  FileKind kind = FileKind::unknown;
};

// With wildcards in its last part the search sees only host names that are valid 8.3 names,
// matched with the DOS wildcard rules and reported in upper case; case variants of one name are
// each a match under the same reported name, the one that name resolution reaches first. Without
// wildcards it finds the one named name whatever its form (exact, else its first case variant).
// Names starting with a dot, folders and other entries the folder marks as neither file nor link
// are never matches. Matches come in byte order of their reported names.
class NameSearch {
 public:
  NameSearch() = default;
  ~NameSearch();
  NameSearch(const NameSearch&) = delete;
  NameSearch& operator=(const NameSearch&) = delete;

  // Finds the matches; false when there are none (also when the folder does not exist). A lookup
  // that fails for another cause than a missing name is a Fault "cannot look up <pattern>: ...".
  bool find(const DosName& pattern);
  std::size_t size() const { return matches_.size(); }
  NameMatch operator[](std::size_t i) const;
  // The searched folder: a handle of file_system() for the *_in primitives, and its host path.
  int folder() const { return folder_; }
  const HostPath& folder_path() const { return folder_path_; }

 private:
  // Small and plain, so the sort moves no names: those stay where they were read, in names_.
  struct Match {
    std::uint64_t prefix;  // the reported name's first eight bytes as one number, in byte order
    std::uint32_t at;      // the host name in names_, the reported name right after it
    std::uint16_t host_length;
    std::uint16_t name_length;
    FileKind kind;
  };
  void add(std::string_view host_name, std::string_view name, FileKind kind);
  void sort_matches();
  void close_folder();
  std::string names_;
  std::vector<Match> matches_;
  HostPath folder_path_;
  int folder_ = -1;
};

}  // namespace dos
