// The leading options of a command line: what is an option, what begins the operands.
#include "process/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Request = CommandOptions::Request;

// Puts a program name in front, because reading starts at argv[1], and makes --check the one flag
// of its own that the parser knows.
CommandOptions read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "program");
  return read_command_options(static_cast<int>(arguments.size()), arguments.data(), {"--check"});
}

TEST(CommandOptions, LeadingOptionsAreTakenAndTheRestIsTheCommandTail) {
  struct Case {
    std::vector<const char*> arguments;
    Request request;
    std::vector<std::string> flags;
    std::string tail;
  };
  // The tail shows where the operands begin and how they are joined: "" and " x " give nothing,
  // the joining blank, then " x ", so two blanks come before the x and one after it. Wrong case, a
  // one-dash form or a value after = makes an argument an operand, as options must match exactly.
  const Case cases[] = {
      {{}, Request::run, {}, ""},
      {{"PIXTAL.CFG"}, Request::run, {}, "PIXTAL.CFG"},
      {{"my", "cfg"}, Request::run, {}, "my cfg"},
      {{"", " x "}, Request::run, {}, "  x "},
      {{"--help"}, Request::help, {}, ""},
      {{"--version"}, Request::version, {}, ""},
      {{"--version", "--help"}, Request::version, {}, ""},
      {{"--help", "PIXTAL.CFG"}, Request::help, {}, "PIXTAL.CFG"},
      {{"--check", "PIXTAL.CFG"}, Request::run, {"--check"}, "PIXTAL.CFG"},
      {{"--", "--help"}, Request::run, {}, "--help"},
      {{"--check", "--", "--check"}, Request::run, {"--check"}, "--check"},
      {{"--", "--", "x"}, Request::run, {}, "-- x"},
      {{"--"}, Request::run, {}, ""},
      // After the first operand nothing is an option: the command tail keeps its old meaning.
      {{"PIXTAL.CFG", "--help"}, Request::run, {}, "PIXTAL.CFG --help"},
      {{"--chek", "PIXTAL.CFG"}, Request::run, {}, "--chek PIXTAL.CFG"},
      {{"-h"}, Request::run, {}, "-h"},
      {{"--HELP"}, Request::run, {}, "--HELP"},
      {{"--help=x"}, Request::run, {}, "--help=x"},
  };
  for (const Case& c : cases) {
    std::string what;
    // Brackets keep empty arguments and blanks visible in a failure message: "" and " x " show as
    // [][ x ].
    for (const char* a : c.arguments) what += std::string("[") + a + "]";
    CommandOptions options = read(c.arguments);
    EXPECT_EQ(options.request, c.request) << what;
    EXPECT_EQ(options.flags, c.flags) << what;
    EXPECT_EQ(options.command_tail(), c.tail) << what;
    // Comparing with an empty list is enough here: --check is the only flag read() lets through,
    // so a list that is not empty must hold it.
    EXPECT_EQ(options.has_flag("--check"), !c.flags.empty()) << what;
  }
}

TEST(CommandOptions, AProgramWithoutOwnFlagsTakesThemAsOperands) {
  const char* arguments[] = {"program", "--check", "A.CFG"};
  // With the default empty list of own flags, --check matches nothing and ends the options, so it
  // comes out as the first operand and not as an error.
  CommandOptions options = read_command_options(3, arguments);
  EXPECT_EQ(options.request, Request::run);
  EXPECT_TRUE(options.flags.empty());
  EXPECT_EQ(options.operands, (std::vector<std::string>{"--check", "A.CFG"}));
}

}  // namespace
