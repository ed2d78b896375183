// The counters' screen field "##,###": six columns, right-aligned, a comma before the last three
// digits. A larger count widens the field to the left (a comma between every group of three)
// instead of losing digits, so its last digit stays where the others end.
#pragma once

#include <cstdint>
#include <string>

std::string format_count(std::int64_t count);
