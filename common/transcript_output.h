// The console as a plain transcript (standard output not a terminal): each screen row written once
// as plain text when the cursor leaves it, a count rewritten in place showing its last value only.
#pragma once

#include <memory>
#include <string>

#include "common/console.h"

// Writes to file descriptor `fd` (standard output).
std::unique_ptr<ConsoleOutput> make_transcript_output(int fd);
// Writes into `*sink` (tests); `sink` must outlive the output.
std::unique_ptr<ConsoleOutput> make_transcript_output(std::string* sink);
