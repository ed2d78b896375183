// The one line that reports a fault: the current line ended, then "<program>: <message>" in
// light red.
#pragma once

#include <string_view>

#include "common/console.h"

void show_fault(Console& console, std::string_view program, std::string_view message);
