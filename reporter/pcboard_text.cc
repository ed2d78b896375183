// Uploaders' text made safe for PCBoard's display files.
#include "reporter/pcboard_text.h"

std::string shown_as_text(std::string_view text, std::string_view colour_code) {
  std::string shown;
  for (char c : text) {
    shown += c;
    if (c == '@') shown += colour_code;
  }
  return shown;
}
