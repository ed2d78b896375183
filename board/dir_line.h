// A DIR line as the annotation reads it: PCBoard colour codes, which take no column on a caller's
// screen, the visible text, the two kinds of line that make a description block, and the fields
// of an entry line.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The line without its colour codes ("@X" and two hexadecimal digits): what a caller sees.
std::string visible_text(std::string_view line);
// The same, made in `storage` (for a line that holds an "@").
std::string_view visible_text_made(std::string_view line, std::string& storage);
// The same, borrowed from the line when it holds no colour code (most lines), else made in
// `storage`.
inline std::string_view visible_text(std::string_view line, std::string& storage) {
  // Most lines hold no colour code: then the whole line is visible.
  if (line.empty() || std::memchr(line.data(), '@', line.size()) == nullptr) return line;
  return visible_text_made(line, storage);
}
// The number of visible characters of the line.
std::size_t visible_length(std::string_view line);
// The line cut before its visible character `from` (counted from 0): the text before it less
// trailing blanks, then the colour codes that stood after it.
std::string cut_visible(std::string_view line, std::size_t from);

// A continuation line: its first visible character is a blank or a "|".
bool is_continuation_text(std::string_view visible);
// A GIF entry line: its first visible character is neither a blank nor a "|", and ".GIF" stands
// within its first 12 visible characters (the file-name field), whatever the rest holds.
bool is_gif_entry_text(std::string_view visible);

// The base name of a GIF entry: the file-name field less trailing blanks and its last four
// characters (PIC for PIC.GIF).
std::string_view entry_base_name(std::string_view visible);
// The size field of an entry (visible columns 13 to 21: blanks, then digits ending in column 21,
// with a blank or the end of the line after it) without leading zeros; nothing when the entry
// has no readable size field.
std::optional<std::string_view> entry_size(std::string_view visible);
