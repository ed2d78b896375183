// The GIF directory scan: pixlst's listing of one directory, read through a pipe as it is written,
// into the picture table; files that are not GIFs go to PIXTAL.BAD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reporter/run_state.h"

// Scans the folder of the entry. With `next_entry`, the next folder's lister is started before
// this listing is read, so it lists while this one goes into the table.
void scan_gif_directory(RunState& state, const std::string& entry,
                        const std::string* next_entry = nullptr);

// The record for one listing line (already upper-cased) that is a GIF line, every value whole;
// nothing when the line is not a whole GIF line of pixlst.
std::optional<PictureRecord> record_from_listing_line(std::string_view line);
