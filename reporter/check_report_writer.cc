// Report lines, each byte shown in the locale's character set.
#include "reporter/check_report_writer.h"

#include "console/cp437.h"

ReportWriter::ReportWriter(TextOutput& out) : out_(out), utf8_(locale_is_utf8()) {}

void ReportWriter::line(std::string_view text) {
  shown_.clear();
  // Plain characters go over in runs; only the others are looked up.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 32 && byte < 127) continue;
    shown_.append(text.substr(run, i - run));
    if (utf8_) {
      shown_ += cp437_utf8(byte);
    } else {
      shown_ += cp437_ascii(byte);
    }
    run = i + 1;
  }
  shown_.append(text.substr(run));
  shown_ += '\n';
  out_.write(shown_);
  blank_ = text.empty();
}

void ReportWriter::gap() {
  if (!blank_) line("");
}

void ReportWriter::section(std::string_view heading, const std::vector<std::string>& items) {
  gap();
  line(heading);
  if (items.empty()) line("  none");
  for (const std::string& item : items) line("  " + item);
}
