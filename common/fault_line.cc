// The fault line on the console.
#include "common/fault_line.h"

#include <string>

void show_fault(Console& console, std::string_view program, std::string_view message) {
  if (console.column() > 1) console.new_line();
  console.set_colour(12);
  console.print_line(std::string(program) + ": " + std::string(message));
}
