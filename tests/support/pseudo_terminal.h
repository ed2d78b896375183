// Test support: a program run on a pseudo-terminal of a given size and type, every byte it sends
// to the terminal kept, keys typed once a text has shown.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct TerminalRun {
  int status = -1;    // exit status, or 128 + signal number; -1 when it had to be killed
  std::string bytes;  // everything the program wrote to the terminal
};

// Runs `program` in `folder` on a new pseudo-terminal of `rows` x `columns` (its controlling
// terminal, as standard input, output and error) with `environment` entries added ("TERM=linux").
// Each of `keys` is typed once the bytes sent so far hold its `after` text. A run still going after
// 30 seconds is killed.
struct TypedKeys {
  std::string after;
  std::string keys;
};
TerminalRun run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, const std::vector<std::string>& environment,
                            int rows, int columns, const std::vector<TypedKeys>& keys = {});

}  // namespace testing_support
