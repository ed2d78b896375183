// The UTF-8 byte-order mark that some editors put at the start of a text file: a configuration
// file's first line is read without it.
#pragma once

#include <string_view>

// The first line of a file without a leading UTF-8 byte-order mark (EF BB BF); other lines and
// lines without the mark are given back as they are.
std::string_view without_byte_order_mark(std::string_view first_line);
