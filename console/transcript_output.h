// The console as a plain transcript (standard output not a terminal): screen rows as lines of plain
// text, no escapes, no bell; the PC bytes shown as the host's character set shows them (UTF-8, or
// plain ASCII with '=' and '-' for the line characters), so that a log reads and greps as text.
//
// - A row is written when the cursor leaves it (a line end, a wrap, move_to() or set_window() to
//   another row) holding text not written before; a count rewritten in place therefore shows once,
//   with its last value. A row written is written again only when it is changed and left again.
// - A row left blank by a line end (an empty line), or left blank after a line end brought the
//   cursor to it, is held. Held rows are written, with what they hold by then, just before a row
//   below them is written; leaving a held row writes nothing. So empty lines that later receive a
//   block of counts show once, with the final counts.
// - When the window scrolls, held rows move up with their text; one pushed off the window's top
//   is written then.
// - A row below the window left with text waits until the window is given up (set_window() to a
//   window that reaches it), the screen is cleared, or the end: it follows the window's lines.
// - At a clear or a window change the cursor's row is left as above, then the held rows are
//   written up to the last one with text or ended as an empty line; the held rows after it (the
//   row the last line end brought the cursor to) are dropped. At the end likewise, but up to the
//   last held row with text: trailing blank lines are dropped.
#pragma once

#include <memory>
#include <string>

#include "console/console_output.h"

// How the PC bytes of the screen reach the transcript.
enum class TranscriptBytes { pc, utf8, ascii };

// Writes to file descriptor `fd` (standard output), in the locale's character set.
std::unique_ptr<ConsoleOutput> make_transcript_output(int fd);
// Writes into `*sink` (tests); `sink` must outlive the output.
std::unique_ptr<ConsoleOutput> make_transcript_output(std::string* sink,
                                                      TranscriptBytes bytes = TranscriptBytes::pc);
