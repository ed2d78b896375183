// The form checks that the first configuration file's name on the command line must pass before
// it is looked up.
#pragma once

#include <string_view>

enum class ConfigNameForm { empty, too_long, invalid, accepted };

// The form of a command tail, taken with its blanks at both ends removed: without a dot at most
// 8 characters; with one, at most 12 and the first dot not first. Nothing else is looked at, so a
// drive or folder prefix (C:\PIX.CFG) and further dots pass.
ConfigNameForm config_name_form(std::string_view command_tail);
