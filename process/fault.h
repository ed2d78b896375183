// Faults the programs do not test for: the run ends at once with a line that names the fault,
// exit status 255 and no clean-up. Thrown as a typed exception that main() catches.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int kFaultExitStatus = 255;

[[noreturn]] void fault(const std::string& message);

// A fault from a system call: "<what> <name>: <strerror(errno)>", errno read at the call.
[[noreturn]] void system_fault(std::string_view what, std::string_view name);
