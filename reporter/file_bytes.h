// A whole file's bytes, read through the file system.
#pragma once

#include <string>

#include "files/dos_names.h"

namespace dos {

// Every byte of the file; a file that cannot be opened or read is a Fault naming it.
std::string read_file_bytes(const DosName& name);

}  // namespace dos
