// The DOS file services over the file system: name resolution, the directory search and whole-file
// operations.
#include "files/dos_files.h"

#include <algorithm>
#include <cerrno>

#include "files/dos_time.h"
#include "files/file_system.h"
#include "process/fault.h"

namespace dos {

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool has_letters(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// After a lookup that failed: true when that means the name is not there (it or a folder on its way
// is missing, or lies in a folder that may not be read, which DOS too shows as not found). Any
// other cause (a disk error) is a fault naming the DOS name, never taken for a missing file.
bool absent(std::string_view shown) {
  int error = errno;
  if (error == ENOENT || error == ENOTDIR || error == EACCES || error == ENAMETOOLONG ||
      error == ELOOP)
    return true;
  system_fault("cannot look up", shown);
}

// The first name in byte order in an open folder that equals `name` with letters folded.
std::optional<std::string> first_case_variant(FileSystem& fs, int folder, std::string_view name,
                                              std::string_view shown) {
  std::optional<std::string> best;
  const bool read = fs.read_folder(folder, [&](const FolderEntry& entry) {
    if (equal_folded(entry.name, name) && (!best || entry.name < *best))
      best = std::string(entry.name);
  });
  if (!read && absent(shown)) return std::nullopt;
  return best;
}

// The host spelling of one name inside a folder: the exact name when it exists, else its first
// case variant; nothing when neither exists.
std::optional<std::string> find_in_folder(FileSystem& fs, const HostPath& folder,
                                          std::string_view name, std::string_view shown) {
  FileStatus st;
  if (fs.status(folder / name, false, st)) return std::string(name);
  absent(shown);
  if (!has_letters(name)) return std::nullopt;
  int handle = fs.open_folder(folder);
  if (handle < 0 && absent(shown)) return std::nullopt;
  std::optional<std::string> found;
  try {
    found = first_case_variant(fs, handle, name, shown);
  } catch (const Fault&) {
    fs.close(handle);
    throw;
  }
  fs.close(handle);
  return found;
}

// The DOS read-only bit follows the owner's write permission, as file servers map it.
std::uint8_t attributes_of(const FileStatus& st) {
  std::uint8_t attributes = 0x20;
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

// The name a search reports for a host name: 8.3 names as DOS shows them, in upper case.
std::string reported_name(std::string_view host_name) {
  return is_short_name(host_name) ? upper_case(host_name) : std::string(host_name);
}

bool is_ordinary_file(FileSystem& fs, int folder, const std::string& name, FileStatus& st,
                      std::string_view shown) {
  if (!fs.status_in(folder, name, true, st)) return !absent(shown);  // a link to nothing
  return st.kind == FileKind::regular;
}

// Entry kinds that are never ordinary files, even through a link.
bool surely_not_ordinary(FileKind kind) {
  return kind == FileKind::folder || kind == FileKind::other;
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
  bool folder_exists = true;
  while (i < text.size()) {
    // A component ends at a separator, or just after a colon (C: is a name of its own).
    std::size_t end = i;
    while (end < text.size() && !is_separator(text[end]) && text[end] != ':') ++end;
    std::size_t next = end;
    if (end < text.size()) {
      next = end + 1;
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
  if (!file_system().remove(own_file(fixed_name)) && errno != ENOENT)
    system_fault("cannot delete", fixed_name.text());
}

DirectorySearch::~DirectorySearch() {
  close_folder();
}

void DirectorySearch::close_folder() {
  if (folder_ >= 0) file_system().close(folder_);
  folder_ = -1;
}

bool DirectorySearch::find_first(const DosName& pattern) {
  FileSystem& fs = file_system();
  close_folder();
  matches_.clear();
  next_ = 0;
  std::string_view last = final_part(pattern.text());
  if (last.empty()) return false;
  std::string_view directory = directory_part(pattern.text());
  HostPath folder = directory.empty() ? HostPath::current_folder() : resolve(directory);
  folder_ = fs.open_folder(folder);
  folder_path_ = folder;
  if (folder_ < 0 && absent(pattern.text())) return false;

  FileStatus st;
  if (!has_wildcards(last)) {
    std::optional<std::string> host_name;
    FileStatus exact;
    std::string wanted(last);
    if (fs.status_in(folder_, wanted, false, exact)) {
      host_name = std::move(wanted);
    } else if (absent(pattern.text()) && has_letters(last)) {
      host_name = first_case_variant(fs, folder_, last, pattern.text());
    }
    if (host_name && (*host_name)[0] != '.' &&
        is_ordinary_file(fs, folder_, *host_name, st, pattern.text()))
      matches_.push_back(found_file(reported_name(*host_name), *host_name, st));
  } else {
    std::string name;
    const bool read = fs.read_folder(folder_, [&](const FolderEntry& entry) {
      if (entry.name[0] == '.' || surely_not_ordinary(entry.kind)) return;
      if (!is_short_name(entry.name) || !wildcard_match(last, entry.name)) return;
      name = entry.name;
      if (!is_ordinary_file(fs, folder_, name, st, pattern.text())) return;
      matches_.push_back(found_file(upper_case(name), name, st));
    });
    if (!read && absent(pattern.text())) {
      matches_.clear();
      return false;
    }
    sort_matches();
  }
  if (matches_.empty()) return false;
  next_ = 1;
  return true;
}

bool DirectorySearch::find_next() {
  if (next_ == 0 || next_ >= matches_.size()) return false;
  ++next_;
  return true;
}

// Case variants of one name are all matches, each under the name DOS shows (so the duplicate scan
// sees them): the one that name resolution reaches (exact, else the first in byte order) comes
// first. An order of indexes is sorted and then followed in place, so each match moves once and
// no second list is made (a folder may hold 100,000 pictures).
void DirectorySearch::sort_matches() {
  // Most names differ in their first eight bytes: those, as one number in byte order, decide most
  // comparisons without reaching the names themselves.
  struct Key {
    std::uint64_t prefix;
    std::uint32_t index;
  };
  std::vector<Key> keys(matches_.size());
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    const std::string& name = matches_[i].name;
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 8; ++k)
      prefix = prefix << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
    keys[i] = {prefix, i};
  }
  std::sort(keys.begin(), keys.end(), [this](const Key& x, const Key& y) {
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    const FoundFile& a = matches_[x.index];
    const FoundFile& b = matches_[y.index];
    if (int c = a.name.compare(b.name); c != 0) return c < 0;
    const bool a_exact = a.name == a.host_name;
    if (a_exact != (b.name == b.host_name)) return a_exact;
    return a.host_name < b.host_name;
  });
  std::vector<std::uint32_t> order(keys.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = keys[i].index;
  keys = {};
  // order[k] is the match that goes to place k; each cycle of the permutation is followed once.
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    FoundFile held = std::move(matches_[start]);
    std::uint32_t at = start;
    while (order[at] != start) {
      const std::uint32_t from = order[at];
      matches_[at] = std::move(matches_[from]);
      order[at] = at;
      at = from;
    }
    matches_[at] = std::move(held);
    order[at] = at;
  }
}

HostPath DirectorySearch::found_path() const {
  return folder_path_ / found().host_name;
}

int DirectorySearch::open_found() const {
  return file_system().open_in(folder_, found().host_name, OpenMode::read);
}

bool file_exists(const DosName& name) {
  DirectorySearch search;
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
  return file_system().rename(resolve(from), resolve(to));
}

}  // namespace dos
