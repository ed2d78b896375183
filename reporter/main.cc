// pixtal, the picture size reporter: the command tail names the first configuration file.
#include <cstdio>
#include <string>
#include <string_view>

#include "files/command_folder.h"
#include "process/command_options.h"
#include "process/interrupt.h"
#include "process/standard_descriptors.h"
#include "reporter/check_run.h"
#include "reporter/config_name_form.h"
#include "reporter/pixtal_program.h"

namespace {

constexpr std::string_view kUsage =
    "usage: pixtal [--check] [--] config-file\n"
    "       pixtal --help | --version\n"
    "Picture Size Reporter for PCBoard 14.X: writes each GIF's resolution into the\n"
    "DIR files that list it, and the reports PIXTAL and PIXTALG.\n"
    "  config-file  the first configuration file, such as PIXTAL.CFG; named with its\n"
    "               folder (/srv/bbs/maint/PIXTAL.CFG), pixtal runs in that folder\n"
    "  --check      read and check all as a run does, write nothing, and report what\n"
    "               the run would change (exit status 0 nothing, 1 something,\n"
    "               2 trouble)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "  --           end of the options (for a configuration file named like one)\n";

}  // namespace

int main(int argc, char** argv) {
  keep_standard_descriptors_taken();
  const CommandOptions options = read_command_options(argc, argv, {"--check"});
  if (options.request == CommandOptions::Request::help)
    return print_to_standard_output("pixtal", kUsage);
  if (options.request == CommandOptions::Request::version)
    return print_to_standard_output("pixtal", "pixtal " + std::string(kProgramVersion) + "\n");

  CommandName command = enter_command_folder("pixtal", options.command_tail());
  if (!command.error.empty()) {
    // A name of the form the run accepts (C:\PIX.CFG, SUB\A.CFG) whose folder cannot be entered
    // is looked up where the run was started, as it always was, and gets the run's own message.
    if (config_name_form(options.command_tail()) != ConfigNameForm::accepted) {
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return 1;
    }
    command.name = std::string(options.command_tail());
  }

  install_interrupt_handlers();
  if (options.has_flag("--check")) return pixtal_check_program(command.name);
  return pixtal_program(command.name);
}
