// The screen conventions of pixtal's phases: centred banner lines, the status column (70) with
// its "DONE" and running counts, and the bell.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

constexpr int kStatusColumn = 70;

// Prints the text centred on 80 columns (half rounded to even) and ends the line.
void centre_line(Console& console, std::string_view text);
// Blanks up to column 70, or when already past it, the line end and column 70 of the next line.
void move_to_status_column(Console& console);
// Back to column 70 of the current row and the count with one leading blank (a minus sign when
// negative) and one trailing blank, the line left open.
void show_count(Console& console, std::int64_t count);
// Back to column 70 of the current row, then the text and the line end.
void show_done(Console& console, std::string_view done_text = "DONE");
