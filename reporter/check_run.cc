// pixtal --check: the real run in a private folder, then its report.
#include "reporter/check_run.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "process/fault.h"
#include "process/find_program.h"
#include "reporter/check_report.h"
#include "reporter/child_run.h"
#include "reporter/private_folder.h"
#include "reporter/run_sequence.h"

namespace {

// The check's destination of the DIR files' new content: its report, in place of the files.
class CheckSink : public DirSink {
 public:
  explicit CheckSink(DirFileOutput& content) : content_(content) {}
  void write_line(std::string_view line) override { content_.write_line(line); }
  void write_piece(std::string_view piece, bool line_ends) override {
    content_.write_piece(piece, line_ends);
  }
  DirOutcome finish(bool, std::optional<std::uint64_t>) override {
    content_.end();
    return DirOutcome::done;
  }

 private:
  DirFileOutput& content_;
};

class CheckDestination : public DirDestination {
 public:
  explicit CheckDestination(CheckReport& report) : report_(report) {}
  std::unique_ptr<DirSink> start(dos::PlannedFile& file, const dos::FileStatus&) override {
    return std::make_unique<CheckSink>(report_.new_content(file.name, file.target.text()));
  }

 private:
  CheckReport& report_;
};

}  // namespace

int check_pixtal(std::string_view command_tail, const std::string& lister_program,
                 const std::string& work_folder, TextOutput& out) {
  Console console;  // the model only: the report is the check's one output
  RunState state(console, work_folder);
  state.lister_program = lister_program;
  CheckReport report(out, work_folder);
  state.check = &report;
  state.scanned_file = [&report](const ScannedFile& file) { report.scanned(file); };
  CheckDestination destination(report);
  state.dir_destination = &destination;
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
