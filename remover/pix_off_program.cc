// pix-off's program: what main() does, callable in-process.
#include "remover/pix_off_program.h"

#include <ctime>
#include <exception>
#include <memory>
#include <new>

#include "console/console.h"
#include "console/fault_line.h"
#include "console/keyboard.h"
#include "files/run_lock.h"
#include "process/fault.h"
#include "process/interrupt.h"
#include "process/run_heading.h"
#include "remover/remover.h"

// Makes the console, logs the heading, then runs the remover with lambdas that reach the keyboard.
// What the remover throws becomes a fault line and a status, and end_console turns these into the
// result.
int pix_off_program(std::string_view command_tail) {
  set_interrupt_program("pix-off");
  std::unique_ptr<Console> console = Console::on_standard_output();
  console->log_heading(run_heading("pix-off", std::time(nullptr)));
  int status = 0;
  bool fault_shown = false;
  {
    // The inner block destroys the keyboard before end_console runs; the console, declared
    // outside, outlives the lambda that refers to it.
    Keyboard keyboard;
    // A wait for a key woken by Ctrl-Z and fg, or by a resize, draws the screen again.
    keyboard.set_wake_call([&console] { console->flush(); });
    try {
      status = remove_resolutions(
          *console, [&keyboard] { return keyboard.read_key(); }, command_tail,
          [&keyboard](std::string_view question) { keyboard.show_question(question); });
    } catch (const Busy& busy) {
      show_fault(*console, "pix-off", busy.what());
      // The same status as the remover's own refusals, such as a work file already there.
      status = 1;
      fault_shown = true;
    } catch (const std::bad_alloc&) {
      show_fault(*console, "pix-off", "out of memory");
      status = kFaultExitStatus;
      fault_shown = true;
    } catch (const std::exception& fault) {
      // Stands last, as std::bad_alloc is a std::exception too.
      show_fault(*console, "pix-off", fault.what());
      status = kFaultExitStatus;
      fault_shown = true;
    }
  }
  return end_console(*console, "pix-off", status, fault_shown);
}
