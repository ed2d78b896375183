// What pixtal --check knows of the files that the scan listed: each one's folder and what the
// scan made of it, found by picture name; which of them a DIR entry names. Each file takes a few
// bytes, so the memory grows with the pictures of the board, never with its DIR files.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/scanned_file.h"

// A file inside a configured folder, written as the lister's template joins them.
std::string in_folder(std::string_view folder, std::string_view name);

class PictureFindings {
 public:
  struct File {
    char name[12];  // the name as listed (upper case), not ended by a NUL
    std::uint8_t name_length = 0;
    ScannedFile::Kind kind = ScannedFile::Kind::picture;
    bool listed = false;     // a DIR entry names it
    bool cut_short = false;  // damaged: a GIF cut short
    std::uint32_t folder = 0;
    std::uint64_t size = 0;
    std::uint16_t width = 0, height = 0, colours = 0;
    std::string_view file_name() const { return {name, name_length}; }
  };

  void add(const ScannedFile& scanned);

  // The files whose picture name (the name less ".GIF") is `picture`, in the order of the scan;
  // to be asked only once the scan is done.
  std::span<File* const> of(std::string_view picture);
  // Each picture name's files, in name order.
  void each_name(const std::function<void(std::span<File* const>)>& visit);
  // Every file, in the order of the scan.
  const std::vector<File>& files() const { return files_; }
  // The folder and name of a file, as the lister's template joins them ("PICS\PIC.GIF").
  std::string place(const File& file) const;
  std::string tag(const File& file) const;

 private:
  void sort();
  std::vector<std::string> folders_;  // trimmed, in the order of the scan
  std::vector<File> files_;
  std::vector<File*> by_name_;  // sorted by picture name, then scan order
};
