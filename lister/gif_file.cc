// A matched file as the lister reads it: open without waiting, status of the opened file, then
// the header and the end of a regular file.
#include "lister/gif_file.h"

#include <algorithm>

#include "files/name_search.h"
#include "lister/gif_trailer.h"

namespace {

using dos::FileKind;
using dos::FileStatus;
using dos::FileSystem;

// The end of a GIF whose last bytes read were padding only: up to a 1 KiB block's padding back.
TailOutcome look_further_back(FileSystem& fs, int handle, std::uint64_t size) {
  unsigned char bytes[kLongestTail];
  const std::uint64_t count = std::min<std::uint64_t>(kLongestTail, size - kGifHeaderSize);
  const std::int64_t got = fs.read_at(handle, reinterpret_cast<char*>(bytes),
                                      static_cast<std::size_t>(count), size - count);
  if (got < 0) return TailOutcome::cut_short;
  return read_tail(bytes, static_cast<std::size_t>(got));
}

void read_open_file(FileSystem& fs, int handle, GifFile& file) {
  FileStatus st;
  if (!fs.status_of(handle, st)) {
    file.outcome = GifFile::Outcome::cannot_open;
    return;
  }
  if (st.kind != FileKind::regular) return;
  file.size = st.size;
  file.modified = st.modified;
  unsigned char bytes[kGifHeaderSize + kTailSize];
  char* const into = reinterpret_cast<char*>(bytes);
  // A small file is read whole at once, its header and its end together.
  const bool small = st.size <= sizeof bytes;
  std::int64_t got =
      small ? fs.read_at(handle, into, sizeof bytes, 0) : fs.read(handle, into, kGifHeaderSize);
  if (got < 0) {
    file.outcome = GifFile::Outcome::cannot_open;
    return;
  }
  if (decode_gif_header(bytes, static_cast<std::size_t>(got), file.info) != HeaderOutcome::gif) {
    file.outcome = GifFile::Outcome::not_gif;
    return;
  }
  file.outcome = GifFile::Outcome::gif;
  if (!small) {
    got = fs.read_at(handle, into + kGifHeaderSize, kTailSize, st.size - kTailSize);
    if (got < 0) {
      file.outcome = GifFile::Outcome::cannot_open;
      return;
    }
    got += kGifHeaderSize;
  }
  TailOutcome tail =
      read_tail(bytes + kGifHeaderSize, static_cast<std::size_t>(got) - kGifHeaderSize);
  if (tail == TailOutcome::only_padding && st.size > sizeof bytes)
    tail = look_further_back(fs, handle, st.size);
  file.cut_short = tail != TailOutcome::trailer;
}

}  // namespace

GifFile read_gif_file(int folder, const std::string& name, FileKind kind, std::string_view shown) {
  FileSystem& fs = dos::file_system();
  GifFile file;
  FileStatus st;
  // A link, or an entry the folder does not describe, is looked at before it is opened, so what
  // is not a regular file (a device behind a link) is never opened.
  if (kind != FileKind::regular) {
    if (!fs.status_in(folder, name, true, st)) {
      dos::absent(shown);
      return file;
    }
    if (st.kind != FileKind::regular) return file;
  }
  const int handle = fs.open_in(folder, name, dos::OpenMode::read);
  if (handle < 0) {
    // A regular file that cannot be opened is listed so; one gone meanwhile is not listed.
    if (!fs.status_in(folder, name, true, st)) {
      dos::absent(shown);
      return file;
    }
    if (st.kind == FileKind::regular) file.outcome = GifFile::Outcome::cannot_open;
    return file;
  }
  read_open_file(fs, handle, file);
  fs.close(handle);
  return file;
}
