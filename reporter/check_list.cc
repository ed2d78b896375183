// A report list through a file of the private folder.
#include "reporter/check_list.h"

#include <utility>

#include "files/host_path.h"

CheckList::CheckList(std::string path) : path_(std::move(path)) {}

void CheckList::add(std::string_view item) {
  if (!file_.is_open()) file_.open(dos::HostPath(path_), path_);
  file_.write_line(item);
  ++size_;
}

void CheckList::write(std::string_view heading, ReportWriter& report) {
  report.gap();
  report.line(heading);
  if (size_ == 0) {
    report.line("  none");
    return;
  }
  file_.close();
  dos::LineReader list;
  list.open_or_fault(dos::HostPath(path_), path_);
  std::string item;
  bool line_ends = true;
  std::string line;
  // An item may be longer than a reader holds (a DIR line is quoted in it).
  while (list.read_piece(item, line_ends)) {
    line += item;
    if (!line_ends) continue;
    report.line("  " + line);
    line.clear();
  }
  list.close();
}
