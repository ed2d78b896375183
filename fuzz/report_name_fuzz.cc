// Fuzz target: a picture name (any bytes, "@" and PCBoard codes included) as the report listing
// writes it. PCBoard finds no code of the uploader's in it: every "@" of the name is followed by
// the line's own colour code and by nothing else, and taking those codes out gives the name back.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "reporter/colour_codes.h"
#include "reporter/pcboard_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz_support::require;
  if (size == 0) return 0;
  const std::string name(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int colour = data[0] % 16;
  for (const ColourCodes& codes : {ColourCodes::pcb(), ColourCodes::ansi()}) {
    const std::string& code = codes[colour];
    const std::string shown = shown_as_text(name, code);
    std::string back;
    std::size_t at = 0;
    std::size_t name_at = 0;
    while (at < shown.size()) {
      back += shown[at];
      if (shown[at] == '@' && name_at < name.size() && name[name_at] == '@') {
        require(std::string_view(shown).substr(at + 1, code.size()) == code,
                "every @ of the name is followed by the colour code");
        at += code.size();
      }
      ++at;
      ++name_at;
    }
    require(back == name, "taking the codes out gives the name back");
    if (name.find('@') == std::string::npos) require(shown == name, "a name without @ unchanged");
  }
  return 0;
}
