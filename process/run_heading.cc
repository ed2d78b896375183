// The opening line of a run's log, in local time.
#include "process/run_heading.h"

#include <time.h>

#include "process/command_options.h"

std::string run_heading(std::string_view program, std::time_t now) {
  std::tm local{};
  char when[64] = "";
  if (localtime_r(&now, &local) == nullptr ||
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &local) == 0)
    return std::string(program) + " " + std::string(kProgramVersion);
  return std::string(program) + " " + std::string(kProgramVersion) + ", " + when;
}
