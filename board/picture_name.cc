// The picture's name of a GIF file.
#include "board/picture_name.h"

std::string_view picture_name(std::string_view gif_name) {
  return gif_name.substr(0, gif_name.size() >= 4 ? gif_name.size() - 4 : 0);
}
