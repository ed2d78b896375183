// The options the three programs take in front of their operands: --help, --version, a program's
// own flags (pixtal's --check), and -- that ends the options. The first argument that is none of
// these begins the operands, so a command line without options keeps its meaning, and "-- --help"
// names a file called --help.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The release of the three programs, as --version shows it.
inline constexpr std::string_view kProgramVersion = "2.0";

struct CommandOptions {
  enum class Request { run, help, version };
  Request request = Request::run;  // the first of --help and --version given wins
  std::vector<std::string> flags;  // the program's own flags given, in order
  std::vector<std::string> operands;

  bool has_flag(std::string_view flag) const;
  // The operands joined by one blank: the command tail the program reads.
  std::string command_tail() const;
};

// Reads the leading options of argv[1] onward; `own_flags` are the program's own ("--check").
CommandOptions read_command_options(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> own_flags = {});

// Writes `text` to standard output and gives the exit status: 0, or 255 after one line on
// standard error when it cannot be written.
int print_to_standard_output(std::string_view program, std::string_view text);
