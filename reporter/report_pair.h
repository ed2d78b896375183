// The two report files written side by side: the plain file PIXTAL and the colour file PIXTALG,
// which carries `current_colour` in front of coloured text. Plain file first, then colour file;
// every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "common/text_files.h"

class ReportPair {
 public:
  // Creates both files (emptying them when they exist).
  void open(std::string_view plain_name = "PIXTAL", std::string_view colour_name = "PIXTALG");
  void close();
  bool is_open() const { return plain_.is_open(); }

  std::string current_colour;

  void report_blank_line();
  void report_line(std::string_view text);
  void report_text(std::string_view text);
  void report_coloured_text(std::string_view text);
  // The same line piece in two forms: one for the plain file, one for the colour file.
  void report_coloured_text(std::string_view plain_text, std::string_view colour_text);
  void report_number(double value);
  void report_listing_line(std::string_view text, double value);
  void report_summary_line(std::string_view text, double value);

 private:
  dos::FileWriter plain_;
  dos::FileWriter colour_;
};
