// The leading options of a command line, and the plain texts --help and --version print.
#include "process/command_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "process/fault.h"

bool CommandOptions::has_flag(std::string_view flag) const {
  for (const std::string& given : flags)
    if (given == flag) return true;
  return false;
}

// Blanks inside an operand are kept and nothing is quoted, so "a b" as one operand and "a", "b" as
// two give the same tail.
std::string CommandOptions::command_tail() const {
  std::string tail;
  for (std::size_t k = 0; k < operands.size(); ++k) {
    if (k > 0) tail += ' ';
    tail += operands[k];
  }
  return tail;
}

CommandOptions read_command_options(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> own_flags) {
  CommandOptions options;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {
      // Steps past the -- itself, so it is no operand. A second -- is then an ordinary operand.
      ++i;
      break;
    }
    if (argument == "--help" || argument == "--version") {
      // Only a request still at run is replaced, so --version --help stays version; the loop goes
      // on, since more options may follow.
      if (options.request == CommandOptions::Request::run)
        options.request =
            argument == "--help" ? CommandOptions::Request::help : CommandOptions::Request::version;
      continue;
    }
    bool own = false;
    for (std::string_view flag : own_flags) own = own || argument == flag;
    // Leaves i on this argument, so that the loop below takes it as the first operand.
    if (!own) break;
    options.flags.emplace_back(argument);
  }
  for (; i < argc; ++i) options.operands.emplace_back(argv[i]);
  return options;
}

int print_to_standard_output(std::string_view program, std::string_view text) {
  // The flush belongs to the test: fwrite may only fill the buffer, and a full disk then shows
  // when the buffer is written out.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return 0;
  // Copied at once, as the calls that follow may change errno.
  const int error = errno;
  std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.size()),
               program.data(), std::strerror(error));
  return kFaultExitStatus;
}
