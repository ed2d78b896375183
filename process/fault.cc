// Faults: typed exceptions that main() turns into a line and exit status 255.
#include "process/fault.h"

#include <cerrno>
#include <cstring>

void fault(const std::string& message) {
  throw Fault(message);
}

void system_fault(std::string_view what, std::string_view name) {
  int error = errno;
  std::string message(what);
  message += ' ';
  message += name;
  message += ": ";
  message += std::strerror(error);
  throw Fault(message);
}
