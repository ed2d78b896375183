// Placeholder until the DIR annotation is built: does nothing.
#include "reporter/dir_annotation.h"

void annotate_dir_files(RunState&) {}
bool is_gif_entry_line(std::string_view) { return false; }
void read_dir_list(RunState&) {}
