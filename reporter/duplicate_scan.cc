// The duplicate scan: every record of a name stored more than once goes to PIXTAL.DUP, in pairs,
// and the name is removed from the table.
#include "reporter/duplicate_scan.h"

#include <string>
#include <vector>

#include "board/resolution_tag.h"
#include "files/dos_files.h"
#include "files/text_files.h"
#include "reporter/run_lists.h"
#include "reporter/screen_lines.h"
#include "reporter/text_format.h"
#include "text/blanks.h"

namespace {

// PIC.GIF of 123456 bytes, 05/26/90, 640 x 480 x 256:
// "PIC      GIF     123456  05/26/90  [640x480x256]". The size takes 8 characters, more when it
// has more digits.
std::string duplicate_line(const PictureRecord& r) {
  return left_column(trim(r.filename), 9) + "GIF" + "   " + pad_left(trim(r.filesize), 8) + "  " +
         to_display_date(r.filedate) + "  " + resolution_tag(r.horizontal, r.vertical, r.colors);
}

// Two lines a pair, every copy in a pair: the copies in twos, and of an odd number the last one
// with the first.
void list_copies(const RunState& state, const std::vector<PictureRecord>& copies) {
  dos::FileWriter list;
  list.open(dos::own_file(state.work_name(kDuplicateList.work_file)), kDuplicateList.work_file,
            dos::FileWriter::Mode::append);
  for (std::size_t i = 0; i < copies.size(); i += 2) {
    list.write_line(duplicate_line(copies[i]));
    list.write_line(duplicate_line(copies[i + 1 < copies.size() ? i + 1 : 0]));
  }
  list.close();
}

}  // namespace

void scan_duplicates(RunState& state) {
  Console& console = state.console;
  PictureTable& table = state.table;
  console.new_line();
  console.print("Indexing all GIF files:");
  move_to_status_column(console);
  // The table is kept in name order: nothing to index.
  console.print_line("DONE");

  console.new_line();
  console.print("Scanning for duplicates:");
  move_to_status_column(console);

  // A name found two or more times is ambiguous: every copy is listed and none stays, so no DIR
  // entry of that name gets another picture's resolution.
  std::vector<std::string> ambiguous;
  std::vector<PictureRecord> copies;
  table.walk_repeated([&](const PictureRecord& record) {
    if (!copies.empty() && record.filename != copies.front().filename) {
      list_copies(state, copies);
      ambiguous.push_back(copies.front().filename);
      copies.clear();
    }
    copies.push_back(record);
  });
  if (copies.size() >= 2) {
    list_copies(state, copies);
    ambiguous.push_back(copies.front().filename);
  }
  if (!ambiguous.empty()) state.duplicates_found = true;
  for (const std::string& filename : ambiguous) table.remove(filename);
  console.print_line("DONE");
}
