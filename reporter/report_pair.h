// The two report files written side by side: the plain file PIXTAL and the colour file PIXTALG,
// which carries `current_colour` in front of coloured text. Plain file first, then colour file;
// every line ends in CR LF.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/file_rewrite.h"

class ReportPair {
 public:
  // Starts both files anew; the files of the last run stay as they were until close() puts the
  // new ones in their place (the safe rewrite). Without close() nothing of them changes.
  void open(std::string_view plain_name = "PIXTAL", std::string_view colour_name = "PIXTALG");
  void close();
  bool is_open() const { return plain_ != nullptr; }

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
  std::unique_ptr<dos::FileRewrite> plain_;
  std::unique_ptr<dos::FileRewrite> colour_;
};
