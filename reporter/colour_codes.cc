// The colour codes of the colour report file in their two forms.
#include "reporter/colour_codes.h"

ColourCodes ColourCodes::ansi() {
  static const char* const suffixes[16] = {"30m",   "34m",   "32m",   "36m",   "31m",   "35m",
                                           "33m",   "37m",   "1;30m", "1;34m", "1;32m", "1;36m",
                                           "1;31m", "1;35m", "1;33m", "1;37m"};
  ColourCodes codes;
  for (int i = 0; i < 16; ++i) codes.codes_[i] = std::string("\x1b[0;") + suffixes[i];
  return codes;
}

ColourCodes ColourCodes::pcb() {
  ColourCodes codes;
  for (int i = 0; i < 16; ++i) codes.codes_[i] = std::string("@X0") + "0123456789ABCDEF"[i];
  return codes;
}
