// The GIF directory scan: pixlst's listing of one directory, read through a pipe as it is written,
// into the picture table; files that are not GIFs go to PIXTAL.BAD.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "reporter/run_state.h"

// Scans the folder of the entry. `next_entries` are the entries whose turns come after it, in
// order: the listers of the first few are started before this listing is read, so they list while
// this one goes into the table.
void scan_gif_directory(RunState& state, const std::string& entry,
                        std::span<const std::string> next_entries = {});

// The record for one listing line (already upper-cased) that is a GIF line, every value whole;
// nothing when the line is not a whole GIF line of pixlst.
std::optional<PictureRecord> record_from_listing_line(std::string_view line);
