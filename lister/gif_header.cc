// The GIF header reader: signature test and the decoding of version, screen size and counts.
#include "lister/gif_header.h"

#include "files/file_system.h"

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
  decoded.palette = static_cast<std::int32_t>(std::uint32_t{1} << (3 * (((packed >> 4) & 7) + 1)));
  info = decoded;
  return HeaderOutcome::gif;
}

HeaderOutcome read_gif_header(int file, GifHeaderInfo& info) {
  if (file < 0) return HeaderOutcome::cannot_open;
  dos::FileSystem& fs = dos::file_system();
  unsigned char bytes[kGifHeaderSize];
  // Regular files give all 13 bytes in one read, fewer only when they end sooner.
  std::int64_t count = fs.read(file, reinterpret_cast<char*>(bytes), sizeof bytes);
  fs.close(file);
  if (count < 0) return HeaderOutcome::cannot_open;
  return decode_gif_header(bytes, static_cast<std::size_t>(count), info);
}

HeaderOutcome read_gif_header(const dos::HostPath& path, GifHeaderInfo& info) {
  return read_gif_header(dos::file_system().open(path, dos::OpenMode::read), info);
}
