// A small DIR file for the remover's tests: resolution lines and pixtal's tag lines that must go,
// appended tags that must be cut off, look-alikes that must stay, and trailing blanks.
#pragma once

#include <string>
#include <vector>

namespace sample_dir_file {

struct Line {
  std::string text;
  bool removed;
  std::string cut = "-";  // the line as written back when it loses an appended tag
};

inline std::string bar(const std::string& rest) {
  return std::string(31, ' ') + "|" + rest;
}

inline std::vector<Line> lines() {
  return {
      {"CP/M.  Sep. 1994.  Walnut Creek CDROM.", false},
      {"path: \\pics", false},
      {"Name           Size      Date    Description", false},
      {"============ ========  ========  =====", false},
      {"PIC.GIF         46494  10-03-92  Flag of the board               [640x480x256]", false,
       "PIC.GIF         46494  10-03-92  Flag of the board"},
      {bar(" [640x480x256]"), true},
      {bar(" waving in the wind   "), false},
      {bar(" [extra] "), false},
      {"TREE.GIF         1837  03-25-93  ", false},
      {bar("                                  [320x200x16]"), true},
      {bar("                                 [320x200x16]"), false},
      {bar("  [320x200x16]"), false},
      {bar(" [SEE X-RAY]"), false},
      {bar(" [needs an extra 64K of memory]"), false},
      {bar(" [800x600x256] more"), false},
      {"@X0F=====[ Dir 60 Windows 3 Applications ]=====", false},
      {"", false},
      {"    indented text with trailing blanks    ", false},
      {bar(" [1024x768x256]"), true},
  };
}

inline std::string joined(bool keep_removed) {
  std::string text;
  for (const Line& line : lines()) {
    if (line.removed && !keep_removed) continue;
    text += keep_removed || line.cut == "-" ? line.text : line.cut;
    text += "\r\n";
  }
  return text;
}

// The file as PIXTAL left it, and as the remover must leave it.
inline std::string original() {
  return joined(true);
}
inline std::string cleaned() {
  return joined(false);
}

// A file of 1234 lines of which 3 are resolution lines (lines 10, 600 and 1234), and the same
// file without them.
inline std::string long_file(bool with_resolution_lines = true) {
  std::string text;
  for (int n = 1; n <= 1234; ++n) {
    if (n == 10 || n == 600 || n == 1234) {
      if (!with_resolution_lines) continue;
      text += bar(" [640x480x256]");
    } else if (n % 2 == 1) {
      text += "PIC" + std::to_string(n) + ".GIF        1837  03-25-93  A picture";
    } else {
      text += bar(" line " + std::to_string(n));
    }
    text += "\r\n";
  }
  return text;
}
inline std::string long_file_cleaned() {
  return long_file(false);
}

}  // namespace sample_dir_file
