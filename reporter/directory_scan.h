// The GIF directory scan: pixlst on one directory into PIXTAL.$$1, read back by columns into the
// picture table; files that are not GIFs go to PIXTAL.BAD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reporter/run_state.h"

void scan_gif_directory(RunState& state, const std::string& entry);

// The record for one listing line (already upper-cased) that is a GIF line, every value whole;
// nothing when the line is not a whole GIF line of pixlst.
std::optional<PictureRecord> record_from_listing_line(std::string_view line);
