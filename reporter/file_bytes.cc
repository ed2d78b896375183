// Reading a whole file through the file system.
#include "reporter/file_bytes.h"

#include <cerrno>

#include "files/dos_files.h"
#include "files/file_system.h"
#include "process/fault.h"

namespace dos {

// Gathers the file in blocks of up to 64 KiB until a read gives 0, so its size need not be known
// beforehand.
std::string read_file_bytes(const DosName& name) {
  FileSystem& files = file_system();
  const int file = files.open(resolve(name), OpenMode::read);
  if (file < 0) system_fault("cannot open", name.text());
  std::string bytes;
  char block[65536];
  for (;;) {
    const std::int64_t got = files.read(file, block, sizeof block);
    if (got < 0) {
      // Closing may overwrite errno, so the cause of the failed read is put back before
      // system_fault is called.
      const int error = errno;
      files.close(file);
      errno = error;
      system_fault("cannot read", name.text());
    }
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  files.close(file);
  return bytes;
}

}  // namespace dos
