// The DOS file services over the file system: name resolution, the directory search and whole-file
// operations.
#include "files/dos_files.h"

#include <algorithm>
#include <cerrno>

#include "files/dos_time.h"
#include "files/file_system.h"
#include "files/name_search.h"
#include "process/fault.h"

namespace dos {

namespace {

// Turns DOS names into host paths by walking them one component at a time and matching each
// against what the folder really holds, then runs the file operations on the result. A directory
// search instead collects its matches with their status in one pass, and later steps only move a
// position through that list. Operations on the program's own files resolve just the folder and
// keep the final name as spelled.
bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool has_letters(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The host spelling of one name inside a folder: the exact name when it exists, else its first
// case variant; nothing when neither exists.
std::optional<std::string> find_in_folder(FileSystem& fs, const HostPath& folder,
                                          std::string_view name, std::string_view shown) {
  FileStatus st;
  if (fs.status(folder / name, false, st)) return std::string(name);
  absent(shown);
  // Without letters there is no other case to try, so the folder need not be read.
  if (!has_letters(name)) return std::nullopt;
  int handle = fs.open_folder(folder);
  if (handle < 0 && absent(shown)) return std::nullopt;
  std::optional<std::string> found;
  try {
    found = first_case_variant(fs, handle, name, shown);
  } catch (const Fault&) {
    // The handle is a plain int that nothing else releases, so it is closed here before the fault
    // travels on.
    fs.close(handle);
    throw;
  }
  fs.close(handle);
  return found;
}

// The DOS read-only bit follows the owner's write permission, as file servers map it.
std::uint8_t attributes_of(const FileStatus& st) {
  std::uint8_t attributes = 0x20;
  // Permissions 0444 give 0x21 and 0644 give 0x20; only the owner's write bit counts.
  if (!(st.permissions & 0200)) attributes |= 0x01;
  return attributes;
}

FoundFile found_file(std::string name, std::string host_name, const FileStatus& st) {
  FoundFile file;
  file.name = std::move(name);
  file.host_name = std::move(host_name);
  file.attributes = attributes_of(st);
  DateTimeWords words = to_dos_words(static_cast<std::time_t>(st.modified));
  file.date = words.date;
  file.time = words.time;
  file.size = st.size;
  return file;
}

bool is_ordinary_file(FileSystem& fs, int folder, std::string_view name, FileStatus& st,
                      std::string_view shown) {
  if (!fs.status_in(folder, std::string(name), true, st))
    return !absent(shown);  // a link to nothing
  return st.kind == FileKind::regular;
}

}  // namespace

HostPath resolve(const DosName& name) {
  FileSystem& fs = file_system();
  std::string_view text = name.text();
  HostPath path;  // empty: the current folder, and the host path of an empty name
  std::size_t i = 0;
  if (!text.empty() && is_separator(text[0])) {
    path = HostPath("/");
    i = 1;
  }
  // Once one component is missing, the lookups stop for good and the remaining ones are appended
  // as written, so a path to something not yet created still comes out whole.
  bool folder_exists = true;
  while (i < text.size()) {
    // A component ends at a separator, or just after a colon (C: is a name of its own).
    std::size_t end = i;
    while (end < text.size() && !is_separator(text[end]) && text[end] != ':') ++end;
    std::size_t next = end;
    if (end < text.size()) {
      next = end + 1;
      // The colon stays in its component: "C:\DATA" gives "C:", then an empty component between
      // colon and backslash, which is skipped, then "DATA".
      if (text[end] == ':') end += 1;
    }
    std::string_view component = text.substr(i, end - i);
    i = next;
    if (component.empty()) continue;
    if (component == "." || component == "..") {
      path = path / component;
      continue;
    }
    std::optional<std::string> found;
    if (folder_exists) found = find_in_folder(fs, path, component, text);
    if (found) {
      path = path / *found;
    } else {
      folder_exists = false;
      path = path / component;
    }
  }
  return path;
}

HostPath own_file(const DosName& fixed_name) {
  std::string_view directory = directory_part(fixed_name.text());
  HostPath folder = directory.empty() ? HostPath::current_folder() : resolve(directory);
  return folder / final_part(fixed_name.text());
}

void delete_own_file(const DosName& fixed_name) {
  // A file that is already gone counts as deleted; other failures raise a fault.
  if (!file_system().remove(own_file(fixed_name)) && errno != ENOENT)
    system_fault("cannot delete", fixed_name.text());
}

bool DirectorySearch::find_first(const DosName& pattern) {
  // Cleared before searching, so that after a failed search find_next() returns false instead of
  // walking old matches.
  matches_.clear();
  next_ = 0;
  if (!names_.find(pattern)) return false;
  FileStatus st;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const NameMatch match = names_[i];
    // The check also fills `st`, which the next line stores with the match.
    if (is_ordinary_file(file_system(), names_.folder(), match.host_name, st, pattern.text()))
      matches_.push_back(found_file(std::string(match.name), std::string(match.host_name), st));
  }
  if (matches_.empty()) return false;
  next_ = 1;
  return true;
}

bool DirectorySearch::find_next() {
  // With two matches, find_first() leaves next_ at 1, the first call here makes it 2, and the
  // second returns false with the position still on the last match.
  if (next_ == 0 || next_ >= matches_.size()) return false;
  ++next_;
  return true;
}

HostPath DirectorySearch::found_path() const {
  return names_.folder_path() / found().host_name;
}

int DirectorySearch::open_found() const {
  // Opens by host spelling within the search's own folder handle, so the DOS name is not resolved
  // again.
  return file_system().open_in(names_.folder(), found().host_name, OpenMode::read);
}

bool file_exists(const DosName& name) {
  DirectorySearch search;
  // The search keeps regular files only, so a folder of this name gives false.
  return search.find_first(name);
}

std::optional<std::uint64_t> file_length(const DosName& name) {
  FileStatus st;
  if (!file_system().status(resolve(name), true, st)) {
    absent(name.text());
    return std::nullopt;
  }
  if (st.kind != FileKind::regular) return std::nullopt;
  return st.size;
}

bool delete_file(const DosName& name) {
  return delete_file(resolve(name));
}

bool delete_file(const HostPath& path) {
  return file_system().remove(path);
}

bool rename_file(const DosName& from, const DosName& to) {
  // If `to` exists in another case, resolve() yields that existing spelling, so the rename targets
  // that file's name rather than adding a second variant.
  return file_system().rename(resolve(from), resolve(to));
}

}  // namespace dos
