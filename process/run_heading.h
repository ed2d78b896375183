// The line a log of a run opens with: the program, its version and the local date and time, so
// that the runs of an appended log (a cron job's) can be told apart.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// "<program> <version>, YYYY-MM-DD HH:MM:SS <zone>" for the moment `now`, in local time.
std::string run_heading(std::string_view program, std::time_t now);
