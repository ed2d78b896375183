// The scan's files, kept small and sorted by picture name for the look-ups of the DIR entries.
#include "reporter/picture_findings.h"

#include <algorithm>
#include <cstring>

#include "board/picture_name.h"
#include "reporter/basic_value.h"
#include "text/blanks.h"

namespace {

// A value that does not read as a number counts as 0.
std::uint16_t number(std::string_view text) {
  return static_cast<std::uint16_t>(basic_value(trim(text)).value_or(0));
}

}  // namespace

std::string in_folder(std::string_view folder, std::string_view name) {
  // Only a folder with "/" and no "\" is joined by "/": "PICS" becomes "PICS\PIC.GIF", "a/b"
  // becomes "a/b/PIC.GIF". An empty folder gives the name alone.
  const bool slashes =
      folder.find('/') != std::string_view::npos && folder.find('\\') == std::string_view::npos;
  std::string path(folder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += slashes ? '/' : '\\';
  return path.append(name);
}

void PictureFindings::add(const ScannedFile& scanned) {
  const std::string folder = trim(scanned.entry);
  // Only the last folder is compared, so files share an entry when their folder's files arrive
  // together.
  if (folders_.empty() || folders_.back() != folder) folders_.push_back(folder);
  File file;
  // The name is cut to the 12 bytes of its array; the length does the work of an ending NUL.
  file.name_length = static_cast<std::uint8_t>(std::min<std::size_t>(scanned.name.size(), 12));
  std::memcpy(file.name, scanned.name.data(), file.name_length);
  file.kind = scanned.kind;
  file.cut_short = scanned.cut_short;
  file.folder = static_cast<std::uint32_t>(folders_.size() - 1);
  // Without a record the size, sides and colours stay 0.
  if (scanned.record) {
    file.size = static_cast<std::uint64_t>(basic_value(trim(scanned.record->filesize)).value_or(0));
    file.width = number(scanned.record->horizontal);
    file.height = number(scanned.record->vertical);
    file.colours = number(scanned.record->colors);
  }
  files_.push_back(file);
  // Growing files_ may move its elements and leave these pointers dangling. The emptied list also
  // differs in size from files_, which makes the next look-up sort again.
  by_name_.clear();
}

void PictureFindings::sort() {
  by_name_.clear();
  by_name_.reserve(files_.size());
  for (File& file : files_) by_name_.push_back(&file);
  // Stable, so files of one picture name keep the order of the scan.
  std::stable_sort(by_name_.begin(), by_name_.end(), [](const File* a, const File* b) {
    return picture_name(a->file_name()) < picture_name(b->file_name());
  });
}

std::span<PictureFindings::File* const> PictureFindings::of(std::string_view picture) {
  if (by_name_.size() != files_.size()) sort();
  const auto less_than = [](const File* file, std::string_view name) {
    return picture_name(file->file_name()) < name;
  };
  // The search compares by the same key as the sort, so `picture` must be written as picture_name
  // gives it. The span returned points into by_name_ and is good only until the next add.
  auto first = std::lower_bound(by_name_.begin(), by_name_.end(), picture, less_than);
  auto last = first;
  while (last != by_name_.end() && picture_name((*last)->file_name()) == picture) ++last;
  return {first, last};
}

void PictureFindings::each_name(const std::function<void(std::span<File* const>)>& visit) {
  if (by_name_.size() != files_.size()) sort();
  // Each group starts with one file, so the visitor gets no empty span and the loop moves on. The
  // visitor may change a file's marks but must not add files.
  for (std::size_t first = 0; first < by_name_.size();) {
    std::size_t last = first + 1;
    const std::string_view name = picture_name(by_name_[first]->file_name());
    while (last < by_name_.size() && picture_name(by_name_[last]->file_name()) == name) ++last;
    visit(std::span<File* const>(by_name_).subspan(first, last - first));
    first = last;
  }
}

std::string PictureFindings::place(const File& file) const {
  return in_folder(folders_[file.folder], file.file_name());
}

// For example "[640x480x256]": width, height, colours.
std::string PictureFindings::tag(const File& file) const {
  return "[" + std::to_string(file.width) + "x" + std::to_string(file.height) + "x" +
         std::to_string(file.colours) + "]";
}
