// The duplicate scan: one walk over the "F" index comparing each record with the one after it;
// both records of a pair go to PIXTAL.DUP and are deleted from the table.
#include "reporter/duplicate_scan.h"

#include <string>

#include "common/text_files.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"

namespace {

constexpr std::string_view kDuplicateList = "PIXTAL.DUP";

// PIC.GIF of 123456 bytes, 05/26/90, 640 x 480 x 256:
// "PIC      GIF     123456  05/26/90  [640x480x256]".
std::string duplicate_line(const PictureRecord& r) {
  return left_column(trim(r.filename), 9) + "GIF" + "   " + r.filesize + "  " +
         to_display_date(r.filedate) + "  " + "[" + remove_blanks(r.horizontal) + "x" +
         remove_blanks(r.vertical) + "x" + remove_blanks(r.colors) + "]";
}

void list_pair(const PictureRecord& a, const PictureRecord& b) {
  dos::FileWriter list;
  list.open(kDuplicateList, dos::FileWriter::Mode::append);
  list.write_line(duplicate_line(a));
  list.write_line(duplicate_line(b));
  list.close();
}

}  // namespace

void scan_duplicates(RunState& state) {
  Console& console = state.console;
  PictureTable& table = state.table;
  console.new_line();
  console.print("Indexing all GIF files:");
  move_to_status_column(console);
  table.open_table();
  table.create_index("F");
  table.set_index("F");
  console.print_line("DONE");

  console.new_line();
  console.print("Scanning for duplicates:");
  move_to_status_column(console);
  // The DIR annotation ends this line.

  std::int64_t n = table.record_count();
  table.move_first();
  if (n <= 1) return;
  while (!table.at_end()) {
    PictureRecord a = table.retrieve();
    table.move_next();
    if (table.at_end()) return;
    PictureRecord b = table.retrieve();
    if (a.filename == b.filename) {
      list_pair(a, b);
      state.duplicates_found = true;
      // A current again, then both gone: the record after the pair is current.
      table.move_previous();
      table.delete_current();
      table.delete_current();
    }
  }
}
