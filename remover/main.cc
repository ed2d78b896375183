// pix-off: removes the resolution lines from the DIR files named in PIXTAL's second configuration
// file.
#include <cstdio>
#include <string>
#include <string_view>

#include "files/command_folder.h"
#include "process/command_options.h"
#include "process/interrupt.h"
#include "process/standard_descriptors.h"
#include "remover/pix_off_program.h"
#include "remover/remover.h"

namespace {

// The synopsis and the options, then the program's own usage lines.
std::string usage_text() {
  std::string text =
      "usage: pix-off [--] second-config-file\n"
      "       pix-off --help | --version\n"
      "  second-config-file  the list of DIR files, such as PIXTALO.CFG; named with\n"
      "                      its folder (/srv/bbs/PIXTALO.CFG), pix-off runs there\n"
      "  --help              show this text\n"
      "  --version           show the version\n"
      "  --                  end of the options (for a file named like one)\n";
  // The remover shows lines from this same array when the command tail is blank.
  for (std::string_view line : kUsageLines) text.append(line).append("\n");
  return text;
}

}  // namespace

// Help and version are answered before any folder is entered; otherwise the remover gets the name
// that enter_command_folder gives, and its status becomes the process's.
int main(int argc, char** argv) {
  // Comes before anything is opened, since a new file takes the lowest free descriptor.
  keep_standard_descriptors_taken();
  const CommandOptions options = read_command_options(argc, argv);
  if (options.request == CommandOptions::Request::help)
    return print_to_standard_output("pix-off", usage_text());
  if (options.request == CommandOptions::Request::version)
    return print_to_standard_output("pix-off", "pix-off " + std::string(kProgramVersion) + "\n");

  const CommandName command = enter_command_folder("pix-off", options.command_tail());
  if (!command.error.empty()) {
    // Written straight to standard error, as the console is only made in pix_off_program.
    std::fprintf(stderr, "%s\n", command.error.c_str());
    return 1;
  }

  // In place before pix_off_program sets up the console and the keyboard.
  install_interrupt_handlers();
  return pix_off_program(command.name);
}
