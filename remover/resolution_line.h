// What the remover takes out of a DIR line: resolution lines (a true resolution tag at column 34
// behind a "|" in column 32, or a separate tag line of pixtal's layout) go whole; a tag that
// pixtal appended goes with the blanks before it. Columns of pixtal's layout count the visible
// characters: "@X" and two hexadecimal digits take no column.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True for a line whose first "|" is in column 32 and whose text from column 34 is a resolution
// tag ("[" digits "x" digits "x" digits "]") followed by nothing but blanks; and for a separate
// tag line: 78 visible characters, blanks but for one "|" in columns 1 to 49, and a tag ending
// in column 78.
bool is_resolution_line(std::string_view line);

// A line of 78 visible characters (trailing blanks aside) ending in a tag after a blank, less the
// tag and the blanks before it; nothing for any other line.
std::optional<std::string> without_appended_tag(std::string_view line);
