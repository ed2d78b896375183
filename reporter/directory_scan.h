// The GIF directory scan: pixlst on one directory into PIXTAL.$$1, read back by columns into the
// picture table; files that are not GIFs go to PIXTAL.BAD.
#pragma once

#include <string>
#include <string_view>

#include "reporter/run_state.h"

void scan_gif_directory(RunState& state, const std::string& entry);

// The record for one listing line (already upper-cased) that is a GIF line.
PictureRecord record_from_listing_line(std::string_view line);
