// One list of pixtal --check's report, kept in a file of the check's private folder while the
// run goes on, so that a list of any length (every entry of a big DIR file) takes no memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_files.h"
#include "reporter/check_report_writer.h"

class CheckList {
 public:
  // `path`: the file that holds the list (made at the first item).
  explicit CheckList(std::string path);
  CheckList(const CheckList&) = delete;
  CheckList& operator=(const CheckList&) = delete;

  void add(std::string_view item);
  std::int64_t size() const { return size_; }
  // The heading and the items, two blanks in, or "none".
  void write(std::string_view heading, ReportWriter& report);

 private:
  std::string path_;
  dos::FileWriter file_;
  std::int64_t size_ = 0;
};
