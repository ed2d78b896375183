// The report pair writers: each piece of output goes to the plain file, then to the colour file,
// which carries `current_colour` in front of coloured text.
#include "reporter/report_pair.h"

#include <string>

#include "files/dos_files.h"
#include "files/file_rewrite.h"
#include "reporter/text_format.h"

// Both are written by the safe rewrite: until close() the reports of the last run stay whole, so
// a full disk or a fault leaves them, never an empty or cut report.
void ReportPair::open(std::string_view plain_name, std::string_view colour_name) {
  plain_ = std::make_unique<dos::FileRewrite>(dos::own_file(plain_name), plain_name, true);
  colour_ = std::make_unique<dos::FileRewrite>(dos::own_file(colour_name), colour_name, true);
}

void ReportPair::close() {
  if (plain_) plain_->commit();
  if (colour_) colour_->commit();
  plain_.reset();
  colour_.reset();
}

void ReportPair::report_blank_line() {
  plain_->write_line("");
  colour_->write_line("");
}

void ReportPair::report_line(std::string_view text) {
  plain_->write_line(text);
  colour_->write(current_colour);
  colour_->write_line(text);
}

void ReportPair::report_text(std::string_view text) {
  plain_->write(text);
  colour_->write(text);
}

void ReportPair::report_coloured_text(std::string_view text) {
  plain_->write(text);
  colour_->write(current_colour);
  colour_->write(text);
}

void ReportPair::report_coloured_text(std::string_view plain_text, std::string_view colour_text) {
  plain_->write(plain_text);
  colour_->write(current_colour);
  colour_->write(colour_text);
}

void ReportPair::report_number(double value) {
  const std::string number = format_number(count_format, value);
  plain_->write(number);
  colour_->write(number);
}

void ReportPair::report_listing_line(std::string_view text, double value) {
  report_line(fill_template(listing_template, text, value));
}

void ReportPair::report_summary_line(std::string_view text, double value) {
  report_line(fill_template(summary_template, text, value));
}
