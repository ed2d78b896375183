// An entry's verdict: its case, then the files of its name, as the annotation would find them.
#include "reporter/entry_verdict.h"

#include <optional>

#include "board/dir_line.h"
#include "board/picture_name.h"
#include "files/dos_names.h"
#include "text/blanks.h"

namespace {

using File = PictureFindings::File;

// Sorts one DIR line into a verdict by successive tests, each early return leaving the kind set so
// far. The upper-cased text is used to find the files, so a line in small letters still finds them
// and marks them as listed, though it gets no tag. Files but no picture among them need a worded
// reason: the first damaged file decides it, otherwise the size of the first file, so the span
// must not be empty.
std::string why_no_picture(std::span<File* const> files, const PictureFindings& findings) {
  for (const File* file : files)
    if (file->kind == ScannedFile::Kind::damaged)
      return std::string(file->cut_short ? "its file was cut short (" : "its file is damaged (") +
             findings.place(*file) + ")";
  const File& file = *files.front();
  return "its file has " + std::to_string(file.size) + " bytes, too few to be loaded (" +
         findings.place(file) + ")";
}

}  // namespace

EntryVerdict entry_verdict(std::string_view visible, PictureFindings& findings) {
  EntryVerdict verdict;
  const std::string capitals = dos::upper_case(visible);
  if (!is_gif_entry_text(capitals)) return verdict;
  verdict.name = trim_right(visible.substr(0, 12));
  const std::span<File* const> files = findings.of(entry_base_name(capitals));
  for (File* file : files) file->listed = true;
  // The comparison covers only the first 12 characters, so small letters after the name field do
  // not count in it.
  const bool in_capitals =
      is_gif_entry_text(visible) && capitals.substr(0, 12) == visible.substr(0, 12);
  if (files.empty()) {
    // A line in small letters that names no file is no entry of the board's.
    if (in_capitals) verdict.kind = EntryVerdict::Kind::off_line;
    return verdict;
  }
  // Set ahead of the remaining tests, so each failing one only has to give its reason.
  verdict.kind = EntryVerdict::Kind::untagged;
  if (!in_capitals) {
    verdict.why = "not in capitals; entries are matched as the board writes them (" +
                  trim_right(capitals.substr(0, 12)) + ")";
    return verdict;
  }
  std::vector<const File*> pictures;
  for (const File* file : files)
    if (file->kind == ScannedFile::Kind::picture) pictures.push_back(file);
  if (pictures.empty()) {
    verdict.why = why_no_picture(files, findings);
  } else if (pictures.size() > 1) {
    verdict.why = "a duplicate name, found " + std::to_string(pictures.size()) +
                  " times (see the duplicates)";
  } else {
    // An entry from which no size is read is not held against the picture: it is tagged on its
    // name alone.
    const std::optional<std::string_view> size = entry_size(visible);
    const std::string picture_size = std::to_string(pictures.front()->size);
    if (size && *size != picture_size) {
      verdict.why = "says " + std::string(*size) + " bytes, the picture has " + picture_size;
    } else {
      verdict.kind = EntryVerdict::Kind::tagged;
    }
  }
  return verdict;
}
