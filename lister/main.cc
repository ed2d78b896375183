// pixlst, the GIF header lister: one line per file that matches each template on the command line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "lister/listing.h"
#include "process/command_options.h"
#include "process/fault.h"
#include "process/standard_output.h"

namespace {

// The synopsis and the options, then the usage text of the bare command.
constexpr std::string_view kOptions =
    "usage: pixlst [--] [drive][path]filename [<repeat>]\r\n"
    "       pixlst --help | --version\r\n"
    "  filename   a template: a file name that may hold wildcards (*?), such as\r\n"
    "             'PICS\\*.GIF'; quote it, so that the shell leaves its \\ and\r\n"
    "             wildcards alone\r\n"
    "  --help     show this text\r\n"
    "  --version  show the version\r\n"
    "  --         end of the options (for a file named like one)\r\n";

}  // namespace

int main(int argc, char** argv) {
  const CommandOptions options = read_command_options(argc, argv);
  StandardOutput out;
  try {
    int status = 0;
    if (options.request == CommandOptions::Request::help) {
      out.write(kOptions);
      show_usage(out);
    } else if (options.request == CommandOptions::Request::version) {
      out.write("pixlst " + std::string(kProgramVersion) + "\r\n");
    } else {
      status = run_lister(options.operands, out);
    }
    out.flush();
    // A listing that could not be written (a full disk) must not pass for a complete one.
    if (out.error() != 0) {
      std::fprintf(stderr, "pixlst: cannot write standard output: %s\n",
                   std::strerror(out.error()));
      return kFaultExitStatus;
    }
    return status;
  } catch (const std::exception& f) {
    out.flush();
    std::fprintf(stderr, "pixlst: %s\n", f.what());
    return kFaultExitStatus;
  }
}
