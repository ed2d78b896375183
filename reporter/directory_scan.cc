// Placeholder until the directory scan is built: does nothing.
#include "reporter/directory_scan.h"

void scan_gif_directory(RunState&, const std::string&) {}
PictureRecord record_from_listing_line(std::string_view) { return {}; }
