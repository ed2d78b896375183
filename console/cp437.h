// Code page 437, the PC character set: the glyph each byte shows on the PC's text screen, as
// Unicode (control bytes 1 to 31 and 127 included, shown as the PC shows them).
#pragma once

#include <cstdint>
#include <string_view>

char32_t cp437_to_unicode(std::uint8_t byte);
// The glyph of `byte` in UTF-8.
std::string_view cp437_utf8(std::uint8_t byte);
// The glyph of `byte` in plain ASCII, for hosts whose locale is not UTF-8: printable ASCII as it
// is, blanks for bytes 0 and 255 (blank on the PC), '-' and '=' for the single and double line
// characters, '?' for the rest.
char cp437_ascii(std::uint8_t byte);

// True when the host's character set (LC_CTYPE of the environment) is UTF-8.
bool locale_is_utf8();
