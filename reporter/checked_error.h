// An error the run tests for: its two message lines. The check that finds it throws it; run_pixtal
// alone shows it (light red, a beep) and ends the run with exit status 1.
#pragma once

#include <string>

struct CheckedError {
  std::string first;
  std::string second;
};
