// The DIR file name of a line of the DIR list.
#include "board/dir_file_name.h"

#include "files/dos_names.h"
#include "text/blanks.h"
#include "text/byte_order_mark.h"

std::string dir_file_name(std::string_view line, std::int64_t line_number) {
  if (line_number == 1) line = without_byte_order_mark(line);
  return dos::upper_case(without_trailing_blanks(line));
}
