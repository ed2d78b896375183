// The DIR file annotation: each DIR file of the second configuration file gets the resolution tag
// of every GIF entry whose picture is in the table.
#pragma once

#include <string_view>

#include "reporter/run_state.h"

void annotate_dir_files(RunState& state);

// A GIF entry line: its first visible character is neither a blank nor a "|", and ".GIF" stands
// within its first 12 visible characters, whatever its description holds.
bool is_gif_entry_line(std::string_view line);

// The second reading of the second configuration file into the list slots, with its progress line.
void read_dir_list(RunState& state);
