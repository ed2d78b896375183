// Whole reads and writes on open files: interrupted calls go on, an output that another program
// left non-blocking is waited for, and a write that takes nothing counts as a full disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Writes every byte at the file position; false (errno set) on an error.
bool write_all(int fd, std::string_view bytes);
// Writes every byte at `offset`; false (errno set) on an error.
bool pwrite_all(int fd, std::string_view bytes, off_t offset);
// Reads up to `size` bytes at `offset`, fewer only at the end of the file; -1 (errno set) on an
// error.
ssize_t pread_full(int fd, char* data, std::size_t size, off_t offset);
// Writes the bytes to standard error; nothing more can be done when that fails.
void write_standard_error(std::string_view bytes);
