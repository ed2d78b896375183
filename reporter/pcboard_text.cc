// Uploaders' text made safe for PCBoard's display files.
#include "reporter/pcboard_text.h"

std::string shown_as_text(std::string_view text, std::string_view colour_code) {
  std::string shown;
  append_shown_as_text(shown, text, colour_code);
  return shown;
}

void append_shown_as_text(std::string& out, std::string_view text, std::string_view colour_code) {
  for (char c : text) {
    out += c;
    if (c == '@') out += colour_code;
  }
}
