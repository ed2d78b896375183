// Reading the programs' manual pages (man/*.1) in tests: a section's lines and a macro's words.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The lines of one section of a program's manual page, after its .SH line up to the next .SH;
// none when the section is missing (a missing page fails the test).
std::vector<std::string> man_section(const std::string& program, const std::string& section);

// The words of a macro line's arguments: blanks separate them, double quotes keep blanks inside
// one.
std::vector<std::string> macro_arguments(const std::string& text);

}  // namespace testing_support
