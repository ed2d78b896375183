// Bytes read in order from something that is no file of the file system, such as the pipe of a
// program's output: what a LineReader can read besides a file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes; 0 at the end, -1 with errno set on an error.
  virtual std::int64_t read(char* data, std::size_t size) = 0;
};

}  // namespace dos
