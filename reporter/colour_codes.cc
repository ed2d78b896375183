// The colour codes of the colour report file in their two forms.
#include "reporter/colour_codes.h"

#include "console/dos_colours.h"

ColourCodes ColourCodes::ansi() {
  ColourCodes codes;
  for (int i = 0; i < 16; ++i) {
    codes.codes_[i] = std::string("\x1b[0;") + (i >= 8 ? "1;" : "") + "3" +
                      static_cast<char>('0' + dos::ansi_colour(i)) + "m";
  }
  return codes;
}

ColourCodes ColourCodes::pcb() {
  ColourCodes codes;
  for (int i = 0; i < 16; ++i) codes.codes_[i] = std::string("@X0") + "0123456789ABCDEF"[i];
  return codes;
}
