// The GIF header reader: signature test and the decoding of version, screen size and counts.
#include "lister/gif_header.h"

// Tests length and signature first, then decodes into a local struct that is copied to `info` only
// on success, so a refused file leaves the caller's values alone.
HeaderOutcome decode_gif_header(const unsigned char* bytes, std::size_t count,
                                GifHeaderInfo& info) {
  if (count < kGifHeaderSize || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F')
    return HeaderOutcome::not_gif;
  GifHeaderInfo decoded;
  for (int i = 0; i < 3 && bytes[3 + i] != 0; ++i)
    decoded.version[i] = static_cast<char>(bytes[3 + i]);
  decoded.width = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
  decoded.height = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  unsigned packed = bytes[10];
  decoded.colors = static_cast<std::int16_t>(1 << ((packed & 7) + 1));
  // Bits 4 to 6 count in powers of eight: 0xB3 holds 3 there, so 1 << 12 = 4096.
  decoded.palette = static_cast<std::int32_t>(std::uint32_t{1} << (3 * (((packed >> 4) & 7) + 1)));
  info = decoded;
  return HeaderOutcome::gif;
}
