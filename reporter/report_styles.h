// The names of the report styles, by the absolute value of the style number.
#pragma once

#include <array>
#include <string_view>

extern const std::array<std::string_view, 32> report_style_names;
