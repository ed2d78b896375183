// The GIF header reader: the first 13 bytes of a file (the GIF Header and the Logical Screen
// Descriptor) decoded into the facts that the listing shows.
#pragma once

#include <cstddef>
#include <cstdint>

enum class HeaderOutcome { not_gif, gif };

struct GifHeaderInfo {
  char version[4] = {};  // the bytes at offsets 3 to 5 up to the first zero byte; always terminated
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t colors = 0;   // colours defined, 2 to 256
  std::int32_t palette = 0;  // colours the palette could hold, 8 to 16777216
};

constexpr std::size_t kGifHeaderSize = 13;

// Decodes the first `count` bytes of a file. `gif` needs the signature "GIF" (exact, upper case)
// and all 13 bytes: a file that ends inside its header is damaged and is `not_gif`. Nothing else
// is tested; `info` is filled only for `gif`.
HeaderOutcome decode_gif_header(const unsigned char* bytes, std::size_t count, GifHeaderInfo& info);
