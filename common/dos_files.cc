// The DOS file services over POSIX: name resolution, the directory search and whole-file
// operations.
#include "common/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/dos_names.h"
#include "common/dos_time.h"

namespace dos {

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool has_letters(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string join(std::string_view folder, std::string_view name) {
  std::string path;
  if (folder.empty() || folder == ".") {
    path = name;
  } else {
    path = folder;
    if (path.back() != '/') path += '/';
    path += name;
  }
  return path;
}

// Closes a directory stream at the end of a scope.
struct DirCloser {
  DIR* dir;
  ~DirCloser() {
    if (dir) closedir(dir);
  }
};

// The first name in byte order in an open directory that equals `name` with letters folded.
std::optional<std::string> first_case_variant(DIR* dir, std::string_view name) {
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (equal_folded(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  return best;
}

// The host spelling of one name inside a host folder: the exact name when it exists, else its
// first case variant; nothing when neither exists.
std::optional<std::string> find_in_folder(const std::string& folder, std::string_view name) {
  struct stat st;
  if (lstat(join(folder, name).c_str(), &st) == 0) return std::string(name);
  if (!has_letters(name)) return std::nullopt;
  DirCloser dir{opendir(folder.empty() ? "." : folder.c_str())};
  if (!dir.dir) return std::nullopt;
  return first_case_variant(dir.dir, name);
}

// The same inside an open folder.
std::optional<std::string> find_in_folder(int folder_fd, std::string_view name) {
  std::string exact(name);
  struct stat st;
  if (fstatat(folder_fd, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  if (!has_letters(name)) return std::nullopt;
  int fd = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DirCloser dir{fdopendir(fd)};
  if (!dir.dir) {
    close(fd);
    return std::nullopt;
  }
  return first_case_variant(dir.dir, name);
}

// The DOS read-only bit follows the owner's write permission, as file servers map it.
std::uint8_t attributes_of(const struct stat& st) {
  std::uint8_t attributes = 0x20;
  if (!(st.st_mode & S_IWUSR)) attributes |= 0x01;
  return attributes;
}

FoundFile found_file(std::string name, std::string host, const struct stat& st) {
  FoundFile file;
  file.name = std::move(name);
  file.host_path = std::move(host);
  file.attributes = attributes_of(st);
  DateTimeWords words = to_dos_words(st.st_mtime);
  file.date = words.date;
  file.time = words.time;
  file.size = static_cast<std::uint64_t>(st.st_size);
  return file;
}

// The name a search reports for a host name: 8.3 names as DOS shows them, in upper case.
std::string reported_name(std::string_view host_name) {
  return is_short_name(host_name) ? upper_case(host_name) : std::string(host_name);
}

bool is_ordinary_file(int folder_fd, const char* name, struct stat& st) {
  return fstatat(folder_fd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// Entry types that are never ordinary files, even through a link.
bool surely_not_ordinary(unsigned char type) {
  return type == DT_DIR || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

}  // namespace

std::string host_path(std::string_view dos_name) {
  std::string path;
  std::size_t i = 0;
  if (!dos_name.empty() && is_separator(dos_name[0])) {
    path = "/";
    i = 1;
  }
  bool folder_exists = true;
  while (i < dos_name.size()) {
    // A component ends at a separator, or just after a colon (C: is a name of its own).
    std::size_t end = i;
    while (end < dos_name.size() && !is_separator(dos_name[end]) && dos_name[end] != ':') ++end;
    std::size_t next = end;
    if (end < dos_name.size()) {
      next = end + 1;
      if (dos_name[end] == ':') end += 1;
    }
    std::string_view component = dos_name.substr(i, end - i);
    i = next;
    if (component.empty()) continue;
    if (component == "." || component == "..") {
      path = join(path, component);
      continue;
    }
    std::optional<std::string> found;
    if (folder_exists) found = find_in_folder(path, component);
    if (found) {
      path = join(path, *found);
    } else {
      folder_exists = false;
      path = join(path, component);
    }
  }
  return path;
}

bool DirectorySearch::find_first(std::string_view pattern) {
  matches_.clear();
  next_ = 0;
  std::string_view last = final_part(pattern);
  if (last.empty()) return false;
  std::string_view directory = directory_part(pattern);
  std::string folder = directory.empty() ? std::string() : host_path(directory);
  int folder_fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return false;

  struct stat st;
  if (!has_wildcards(last)) {
    std::optional<std::string> host_name = find_in_folder(folder_fd, last);
    if (host_name && (*host_name)[0] != '.' && is_ordinary_file(folder_fd, host_name->c_str(), st))
      matches_.push_back(found_file(reported_name(*host_name), join(folder, *host_name), st));
    close(folder_fd);
  } else {
    DirCloser dir{fdopendir(folder_fd)};
    if (!dir.dir) {
      close(folder_fd);
      return false;
    }
    struct Candidate {
      FoundFile file;
      bool exact;  // the host name is the reported one, so host_path() of it finds this file
    };
    std::vector<Candidate> candidates;
    while (dirent* entry = readdir(dir.dir)) {
      std::string_view name = entry->d_name;
      if (name[0] == '.' || surely_not_ordinary(entry->d_type)) continue;
      if (!is_short_name(name) || !wildcard_match(last, name)) continue;
      if (!is_ordinary_file(folder_fd, entry->d_name, st)) continue;
      std::string upper = upper_case(name);
      bool exact = upper == name;
      candidates.push_back({found_file(std::move(upper), join(folder, name), st), exact});
    }
    // Case variants of one name: the one that name resolution would pick (exact, else the first
    // in byte order) stands for all of them, as DOS has only one file of a name.
    std::vector<std::uint32_t> order(candidates.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
      const Candidate& a = candidates[i];
      const Candidate& b = candidates[j];
      if (int c = a.file.name.compare(b.file.name); c != 0) return c < 0;
      if (a.exact != b.exact) return a.exact;
      return a.file.host_path < b.file.host_path;
    });
    matches_.reserve(candidates.size());
    for (std::uint32_t i : order) {
      if (!matches_.empty() && matches_.back().name == candidates[i].file.name) continue;
      matches_.push_back(std::move(candidates[i].file));
    }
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

bool file_exists(std::string_view dos_name) {
  DirectorySearch search;
  return search.find_first(dos_name);
}

std::optional<std::uint64_t> file_length(std::string_view dos_name) {
  struct stat st;
  if (stat(host_path(dos_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool delete_file(std::string_view dos_name) {
  return unlink(host_path(dos_name).c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to) {
  return rename(host_path(from).c_str(), host_path(to).c_str()) == 0;
}

bool copy_permissions(std::string_view from, std::string_view to) {
  struct stat old_file;
  std::string target = host_path(to);
  if (stat(host_path(from).c_str(), &old_file) != 0) return false;
  if (chown(target.c_str(), old_file.st_uid, old_file.st_gid) != 0) {
    // Only the owner or root may give a file away; the permission bits still follow.
  }
  return chmod(target.c_str(), old_file.st_mode & 07777) == 0;
}

}  // namespace dos
