// The fault line on the console, or on standard error when the console cannot be written.
#include "console/fault_line.h"

#include <cstring>
#include <string>

#include "process/fault.h"
#include "process/full_io.h"

namespace {

void write_error_line(std::string_view program, std::string_view message) {
  write_standard_error(std::string(program) + ": " + std::string(message) + "\n");
}

}  // namespace

void show_fault(Console& console, std::string_view program, std::string_view message) {
  // An error already recorded means the screen cannot take the line, so it goes straight to
  // standard error.
  if (console.output_error() == 0) {
    // Past column 1 a line is unfinished; at column 1 a line end would only leave an empty row.
    if (console.column() > 1) console.new_line();
    console.set_colour(12);
    console.print_whole_line(std::string(program) + ": " + std::string(message));
    console.flush();
    // The flush may be the first write to fail, and the line is then repeated on standard error.
    if (console.output_error() == 0) return;
  }
  write_error_line(program, message);
}

int end_console(Console& console, std::string_view program, int status, bool fault_shown) {
  // Restoring can still send bytes and fail, so the error is read only afterwards.
  console.restore();
  int error = console.output_error();
  if (error == 0) return status;
  if (!fault_shown) {
    write_error_line(program, std::string("Cannot write standard output: ") + std::strerror(error));
  }
  return kFaultExitStatus;
}
