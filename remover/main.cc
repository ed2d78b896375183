// pix-off: removes the resolution lines from the DIR files named in PIXTAL's second configuration
// file.
#include <exception>
#include <string>

#include "common/console.h"
#include "common/fault.h"
#include "common/fault_line.h"
#include "common/interrupt.h"
#include "common/keyboard.h"
#include "remover/remover.h"

int main(int argc, char** argv) {
  install_interrupt_handlers();
  std::unique_ptr<Console> console = Console::on_standard_output();
  std::string command_tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_tail += ' ';
    command_tail += argv[i];
  }
  int status = 0;
  {
    Keyboard keyboard;
    try {
      status = remove_resolutions(
          *console, [&keyboard] { return keyboard.read_key(); }, command_tail);
    } catch (const ProgramEnd& end) {
      status = end.status;
    } catch (const std::exception& fault) {
      show_fault(*console, "pix-off", fault.what());
      status = kFaultExitStatus;
    }
  }
  console->restore();
  return status;
}
