// pixtal --check: the real run in a private folder, then its report.
#include "reporter/check_run.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "console/console.h"
#include "process/fault.h"
#include "process/find_program.h"
#include "reporter/check_report.h"
#include "reporter/child_run.h"
#include "reporter/private_folder.h"
#include "reporter/run_sequence.h"

int check_pixtal(std::string_view command_tail, const std::string& lister_program,
                 const std::string& work_folder, TextOutput& out) {
  Console console;  // the model only: the report is the check's one output
  RunState state(console, work_folder);
  state.lister_program = lister_program;
  CheckReport report(out, work_folder);
  state.check = &report;
  state.scanned_file = [&report](const ScannedFile& file) { report.scanned(file); };
  try {
    run_pixtal(state, command_tail);
  } catch (const std::exception& e) {
    report.fault(e.what());
  }
  state.table.close();
  return report.write(state);
}

namespace {

int report_check(std::string_view command_tail, const std::string& lister,
                 const std::string& work_folder) {
  StandardOutput out;
  int status = 2;
  try {
    status = check_pixtal(command_tail, lister, work_folder, out);
  } catch (const std::exception& e) {
    out.flush();
    std::fprintf(stderr, "pixtal: %s\n", e.what());
    return 2;
  }
  out.flush();
  if (out.error() != 0) {
    std::fprintf(stderr, "pixtal: cannot write standard output: %s\n", std::strerror(out.error()));
    return 2;
  }
  return status;
}

}  // namespace

int pixtal_check_program(std::string_view command_tail) {
  std::string lister = find_program("pixlst");
  if (lister.empty()) lister = "pixlst";
  try {
    // The check runs in a child, so that its private folder goes however it ends (a Ctrl-C too).
    ChildRun child;
    PrivateFolder work_folder;
    return child.run([&] { return report_check(command_tail, lister, work_folder.path()); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pixtal: %s\n", e.what());
    return 2;
  }
}
