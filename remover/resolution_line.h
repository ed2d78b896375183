// The rule by which the remover knows a resolution line: a "|" in column 32 and a "[" in column 34
// starting a bracketed text with a lower-case "x" that ends the line.
#pragma once

#include <string_view>

// True when, each character taken at its first occurrence and columns counted from 1: the first
// "|" is in column 32, the first "[" in column 34, the first "]" after column 34, the first "x"
// after column 34 and before that "]", and the last character that is not a blank is a "]".
// Nothing else on the line is looked at.
bool is_resolution_line(std::string_view line);
