// Uploaders' text made safe for PCBoard's display files.
#include "reporter/pcboard_text.h"

std::string shown_as_text(std::string_view text, std::string_view colour_code) {
  std::string shown;
  append_shown_as_text(shown, text, colour_code);
  return shown;
}

void append_shown_as_text(std::string& out, std::string_view text, std::string_view colour_code) {
  // Whole runs without "@" at once: every line of a listing report has a name.
  for (;;) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) break;
    out.append(text.substr(0, at + 1));
    out += colour_code;
    text.remove_prefix(at + 1);
  }
  out.append(text);
}
