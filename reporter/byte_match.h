// Whether a file holds exactly the bytes given, read from the file as they come: what tells
// pixtal --check that a rewrite would change more than its diff shows (line ends, trailing blanks).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/host_path.h"

class ByteMatch {
 public:
  // Opens the file; one that cannot be opened is a Fault naming `shown_name`.
  ByteMatch(const dos::HostPath& path, std::string shown_name);
  ~ByteMatch();
  ByteMatch(const ByteMatch&) = delete;
  ByteMatch& operator=(const ByteMatch&) = delete;

  // The next bytes the file should hold.
  void expect(std::string_view bytes);
  // True when the file held every byte given and nothing before `end` (the file's length when
  // absent) after them.
  bool matches(std::uint64_t end);
  bool matches();

 private:
  bool fill();
  int fd_ = -1;
  std::string shown_name_;
  std::string block_;
  std::size_t at_ = 0;
  std::uint64_t offset_ = 0;  // of the block's first byte
  bool differs_ = false;
  bool eof_ = false;
};
