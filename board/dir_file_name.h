// A line of the second configuration file (PIXTALO.CFG), the list of DIR files that pixtal
// annotates and pix-off cleans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The DIR file a line names: upper-cased, trailing blanks dropped (an editor leaves them), leading
// blanks kept, a byte-order mark at the start of the file (line 1) skipped. Empty for a blank line.
std::string dir_file_name(std::string_view line, std::int64_t line_number);
