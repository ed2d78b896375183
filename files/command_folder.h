// A configuration file named with its folder on the command line (/srv/bbs/maint/PIXTAL.CFG): the
// program runs in that folder, exactly as if it had been started there, with the file's own name.
// A name without a folder is left as it is.
#pragma once

#include <string>
#include <string_view>

struct CommandName {
  std::string name;   // the command tail for the program's own checks: the file's own name
  std::string error;  // when not empty, the folder could not be entered: one line saying why
};

// For a command tail (blanks at both ends aside) holding a / or \, makes everything up to the last
// of them the process's current folder (a DOS name, resolved as every other) and gives the rest;
// otherwise gives the tail unchanged. `program` starts the error line.
CommandName enter_command_folder(std::string_view program, std::string_view command_tail);
