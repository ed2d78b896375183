// Finding another program to start without a shell: beside the running executable, then on PATH.
#pragma once

#include <string>
#include <string_view>

// The program to start: first beside the running executable, then on PATH; empty when not found.
// A name holding a / is taken as a path.
std::string find_program(std::string_view name);
