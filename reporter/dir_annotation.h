// The DIR file annotation: each DIR file of the second configuration file gets the resolution tag
// of every GIF entry whose picture is in the table.
#pragma once

#include <string_view>

#include "board/dir_plan.h"
#include "reporter/dir_destination.h"
#include "reporter/run_state.h"

// Each DIR file of the plan, in list order, its new content into the destination. First, a file
// the run may not replace but would change is refused by its Fault, before any file changes.
void annotate_dir_files(RunState& state, DirPlan& plan, DirDestination& destination);

// A GIF entry line: its first visible character is neither a blank nor a "|", and ".GIF" stands
// within its first 12 visible characters, whatever its description holds.
bool is_gif_entry_line(std::string_view line);
