// Text chosen by an uploader (a picture's name) written into a display file that PCBoard shows to
// callers, so that PCBoard shows it as text and no code in it acts on a caller's screen.
#pragma once

#include <string>
#include <string_view>

// PCBoard takes "@X" and two hexadecimal digits for a colour code and "@" + name + "@" for a
// macro (@CLS@, @BEEP@, @USER@...). Every "@" of the text is followed by `colour_code`, a code
// that takes no column and restates the line's own colour: the "@" is then followed by no "X"
// and no macro name, so it is shown as it stands. A text without "@" is returned unchanged.
std::string shown_as_text(std::string_view text, std::string_view colour_code);
// The same, appended to `out`.
void append_shown_as_text(std::string& out, std::string_view text, std::string_view colour_code);
