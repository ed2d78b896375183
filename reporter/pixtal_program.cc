// pixtal's program: what main() does, callable in-process.
#include "reporter/pixtal_program.h"

#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>

#include "console/console.h"
#include "console/fault_line.h"
#include "files/run_lock.h"
#include "process/fault.h"
#include "process/find_program.h"
#include "process/interrupt.h"
#include "process/run_heading.h"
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

int pixtal_program(std::string_view command_tail) {
  set_interrupt_program("pixtal");
  auto console = Console::on_standard_output();
  console->log_heading(run_heading("pixtal", std::time(nullptr)));
  RunState state(*console);
  state.lister_program = find_program("pixlst");
  if (state.lister_program.empty()) state.lister_program = "pixlst";
  fix_clock_from_environment(state);

  int status = kFaultExitStatus;
  bool fault_shown = false;
  try {
    status = run_pixtal(state, command_tail);
  } catch (const Busy& busy) {
    show_fault(*console, "pixtal", busy.what());
    fault_shown = true;
    status = 1;
  } catch (const std::bad_alloc&) {
    // Memory ran out (a limit set for the run): a fault like any other, said in plain words.
    show_fault(*console, "pixtal", "out of memory");
    fault_shown = true;
  } catch (const std::exception& e) {
    show_fault(*console, "pixtal", e.what());
    fault_shown = true;
  }
  return end_console(*console, "pixtal", status, fault_shown);
}
