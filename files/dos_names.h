// DOS file names on the host: the DOS name type, the 8.3 view of host names and the DOS wildcard
// rules. Pure text; nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// A DOS name: what the command line and the configuration files give (case-insensitive, \ or /
// separating folders). Text from those sources is a DOS name, so it converts from text; it never
// converts to a host path: name resolution (dos_files.h) is the one way from one to the other.
class DosName {
 public:
  DosName(std::string_view text) : text_(text) {}
  DosName(const std::string& text) : text_(text) {}
  DosName(const char* text) : text_(text) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Letters a-z upper-cased, every other byte kept.
std::string upper_case(std::string_view text);
void upper_case_in_place(std::string& text);
// The text in capitals into `out`, which keeps its room.
void upper_case(std::string_view text, std::string& out);
// True when a and b are equal with the letters a-z/A-Z folded.
bool equal_folded(std::string_view a, std::string_view b);

// True when `name` is a valid DOS 8.3 name: 1 to 8 characters, optionally a dot and 0 to 3
// characters, none of them a blank, a control character or one DOS forbids (" * + , / : ; < = > ?
// [ \ ] |). Names starting with a dot are not valid. Bytes above 127 are allowed.
bool is_short_name(std::string_view name);

// True when the name holds a wildcard character, * or ?.
bool has_wildcards(std::string_view pattern);

// The DOS wildcard match of a name against a pattern, letters folded: both are split into an
// 8-character name part and a 3-character extension, blank-filled; * fills the rest of its part
// with ?; ? matches any one character or the blank fill; anything after * in a part is ignored.
bool wildcard_match(std::string_view pattern, std::string_view name);

// The directory part of a DOS name up to and including its last separator (\ / or :), and the rest.
std::string_view directory_part(std::string_view name);
std::string_view final_part(std::string_view name);

}  // namespace dos
