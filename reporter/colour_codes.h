// The 16 colour codes that colour the colour report file, in ANSI or PCBoard (@X0n) form.
#pragma once

#include <array>
#include <string>

class ColourCodes {
 public:
  static ColourCodes ansi();  // ESC "[0;" and the colour's suffix
  static ColourCodes pcb();   // "@X0" and one upper-case hexadecimal digit
  const std::string& operator[](int colour) const { return codes_[colour]; }

 private:
  std::array<std::string, 16> codes_;
};
