// The names a pattern matches in one folder: the folder read once, the matches sorted as small
// keys over one buffer of names.
#include "files/name_search.h"

#include <algorithm>
#include <cerrno>

#include "files/dos_files.h"
#include "process/fault.h"

namespace dos {

namespace {

bool has_letters(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Entry kinds that are never ordinary files, even through a link.
bool surely_not_ordinary(FileKind kind) {
  return kind == FileKind::folder || kind == FileKind::other;
}

// Most names differ in their first eight bytes: those, as one number in byte order, decide most
// comparisons without reaching the names themselves.
std::uint64_t prefix_of(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t k = 0; k < 8; ++k)
    prefix = prefix << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
  return prefix;
}

}  // namespace

bool absent(std::string_view shown) {
  int error = errno;
  if (error == ENOENT || error == ENOTDIR || error == EACCES || error == ENAMETOOLONG ||
      error == ELOOP)
    return true;
  system_fault("cannot look up", shown);
}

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

NameSearch::~NameSearch() {
  close_folder();
}

void NameSearch::close_folder() {
  if (folder_ >= 0) file_system().close(folder_);
  folder_ = -1;
}

NameMatch NameSearch::operator[](std::size_t i) const {
  const Match& match = matches_[i];
  std::string_view names(names_);
  return {names.substr(match.at + match.host_length, match.name_length),
          names.substr(match.at, match.host_length), match.kind};
}

void NameSearch::add(std::string_view host_name, std::string_view name, FileKind kind) {
  const auto at = static_cast<std::uint32_t>(names_.size());
  names_.append(host_name).append(name);
  matches_.push_back({prefix_of(name), at, static_cast<std::uint16_t>(host_name.size()),
                      static_cast<std::uint16_t>(name.size()), kind});
}

bool NameSearch::find(const DosName& pattern) {
  FileSystem& fs = file_system();
  close_folder();
  names_.clear();
  matches_.clear();
  std::string_view last = final_part(pattern.text());
  if (last.empty()) return false;
  std::string_view directory = directory_part(pattern.text());
  folder_path_ = directory.empty() ? HostPath::current_folder() : resolve(directory);
  folder_ = fs.open_folder(folder_path_);
  if (folder_ < 0 && absent(pattern.text())) return false;

  if (!has_wildcards(last)) {
    std::optional<std::string> host_name;
    FileStatus exact;
    std::string wanted(last);
    if (fs.status_in(folder_, wanted, false, exact)) {
      host_name = std::move(wanted);
    } else if (absent(pattern.text()) && has_letters(last)) {
      host_name = first_case_variant(fs, folder_, last, pattern.text());
      exact.kind = FileKind::unknown;
    }
    if (host_name && (*host_name)[0] != '.' && !surely_not_ordinary(exact.kind))
      add(*host_name, is_short_name(*host_name) ? upper_case(*host_name) : *host_name, exact.kind);
  } else {
    std::string name;
    const bool read = fs.read_folder(folder_, [&](const FolderEntry& entry) {
      if (entry.name[0] == '.' || surely_not_ordinary(entry.kind)) return;
      if (!is_short_name(entry.name) || !wildcard_match(last, entry.name)) return;
      name = entry.name;
      upper_case_in_place(name);
      add(entry.name, name, entry.kind);
    });
    if (!read && absent(pattern.text())) {
      names_.clear();
      matches_.clear();
      return false;
    }
    sort_matches();
  }
  return !matches_.empty();
}

// Case variants of one name are all matches, each under the name DOS shows (so the duplicate scan
// sees them): the one that name resolution reaches (exact, else the first in byte order) comes
// first.
void NameSearch::sort_matches() {
  std::string_view names(names_);
  std::sort(matches_.begin(), matches_.end(), [names](const Match& x, const Match& y) {
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    const std::string_view x_host = names.substr(x.at, x.host_length);
    const std::string_view y_host = names.substr(y.at, y.host_length);
    const std::string_view x_name = names.substr(x.at + x.host_length, x.name_length);
    const std::string_view y_name = names.substr(y.at + y.host_length, y.name_length);
    if (int c = x_name.compare(y_name); c != 0) return c < 0;
    const bool x_exact = x_name == x_host;
    if (x_exact != (y_name == y_host)) return x_exact;
    return x_host < y_host;
  });
}

}  // namespace dos
