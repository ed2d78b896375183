// The name a picture goes by in the picture table, PIXTAL.BAD and the DIR files.
#pragma once

#include <string_view>

// A GIF file's name less its last four characters (".GIF").
std::string_view picture_name(std::string_view gif_name);
