// The end of a GIF: the last byte before the padding.
#include "lister/gif_trailer.h"

namespace {

constexpr unsigned char kTrailer = 0x3B;

bool is_padding(unsigned char byte) {
  return byte == 0x1A || byte == 0;
}

}  // namespace

TailOutcome read_tail(const unsigned char* bytes, std::size_t count) {
  while (count > 0 && is_padding(bytes[count - 1])) --count;
  if (count == 0) return TailOutcome::only_padding;
  return bytes[count - 1] == kTrailer ? TailOutcome::trailer : TailOutcome::cut_short;
}
