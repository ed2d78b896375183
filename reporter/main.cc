// pixtal, the picture size reporter: the command tail names the first configuration file.
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "common/console.h"
#include "common/fault.h"
#include "common/fault_line.h"
#include "common/interrupt.h"
#include "common/run_program.h"
#include "reporter/run_sequence.h"

namespace {

// Reproducible reports: a SOURCE_DATE_EPOCH in the environment fixes the clock of the headings.
void fix_clock_from_environment(RunState& state) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return;
  char* end = nullptr;
  long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0') return;
  state.clock = [seconds] { return static_cast<std::time_t>(seconds); };
}

}  // namespace

int main(int argc, char** argv) {
  install_interrupt_handlers();
  auto console = Console::on_standard_output();
  RunState state(*console);
  state.lister_program = find_program("pixlst");
  if (state.lister_program.empty()) state.lister_program = "pixlst";
  fix_clock_from_environment(state);

  std::string command_tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_tail += ' ';
    command_tail += argv[i];
  }

  int status = kFaultExitStatus;
  try {
    status = run_pixtal(state, command_tail);
  } catch (const Fault& f) {
    show_fault(*console, "pixtal", f.what());
  } catch (const std::exception& e) {
    show_fault(*console, "pixtal", e.what());
  }
  console->restore();
  return status;
}
