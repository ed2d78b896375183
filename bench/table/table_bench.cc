// Times the picture table work of pixtal's directory scan and duplicate scan over many folders,
// against pixlst alone over the same folders. Runs in the current folder, as pixtal does.
//
//   table_bench PIXLST ROUNDS FOLDER...
//
// Per round: (1) pixlst alone on every folder; (2) the directory scans with the real pixlst, then
// the duplicate scan; (3) the same scans with pixlst's saved listings handed over by cat, so the
// time is the reading of PIXTAL.$$1 and the table alone. Prints the median of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/dos_files.h"
#include "process/fault.h"
#include "process/find_program.h"
#include "reporter/directory_scan.h"
#include "reporter/duplicate_scan.h"
#include "reporter/run_state.h"
#include "tests/support/run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void remove_work_files() {
  for (const char* name : {"PIXTAL.$$1", "PIXTAL.$$2", "PIXTAL.BAD", "PIXTAL.DUP"})
    std::filesystem::remove(name);
}

struct Scan {
  double directories = 0;  // all directory scans
  double duplicates = 0;   // the duplicate scan
  std::int64_t records = 0;
  bool duplicates_found = false;
};

Scan scan(const std::string& lister, const std::vector<std::string>& folders) {
  remove_work_files();
  Console console;
  RunState state(console);
  state.lister_program = lister;
  Scan result;
  auto start = Clock::now();
  for (const auto& folder : folders) scan_gif_directory(state, folder);
  result.directories = seconds_since(start);
  start = Clock::now();
  scan_duplicates(state);
  result.duplicates = seconds_since(start);
  result.records = state.table.count();
  result.duplicates_found = state.duplicates_found;
  state.table.close();
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 4) {
    std::fprintf(stderr, "usage: table_bench PIXLST ROUNDS FOLDER...\n");
    return 2;
  }
  std::string pixlst = argv[1];
  int rounds = std::stoi(argv[2]);
  std::vector<std::string> folders(argv + 3, argv + argc);

  // pixlst's listing of every folder, saved where cat finds it: cat gets "FOLDER\*.gif".
  for (const auto& folder : folders) {
    run_program(pixlst, {folder + "\\*.gif"}, dos::own_file("PIXTAL.$$1"), "PIXTAL.$$1");
    std::filesystem::rename("PIXTAL.$$1", folder + "\\*.gif");
  }

  std::vector<double> lister, with_pixlst, directories, duplicates;
  Scan last;
  for (int round = 0; round < rounds; ++round) {
    remove_work_files();
    auto start = Clock::now();
    for (const auto& folder : folders)
      run_program(pixlst, {folder + "\\*.gif"}, dos::own_file("PIXTAL.$$1"), "PIXTAL.$$1");
    lister.push_back(seconds_since(start));

    Scan real = scan(pixlst, folders);
    with_pixlst.push_back(real.directories + real.duplicates);

    last = scan("/bin/cat", folders);
    directories.push_back(last.directories);
    duplicates.push_back(last.duplicates);
    if (last.records != real.records) {
      std::fprintf(stderr, "the saved listings give %lld records, pixlst %lld\n",
                   static_cast<long long>(last.records), static_cast<long long>(real.records));
      return 1;
    }
  }
  double l = median(lister), w = median(with_pixlst), d = median(directories),
         u = median(duplicates);
  std::printf("folders: %zu, rounds: %d, records left after the duplicate scan: %lld%s\n",
              folders.size(), rounds, static_cast<long long>(last.records),
              last.duplicates_found ? " (duplicates found)" : "");
  std::printf("pixlst alone over all folders:             %7.3f s\n", l);
  std::printf("directory scans + duplicate scan (pixlst): %7.3f s\n", w);
  std::printf("  of which table work (difference):        %7.3f s  (%.0f%% of pixlst)\n", w - l,
              100 * (w - l) / l);
  std::printf("directory scans, listings through cat:     %7.3f s\n", d);
  std::printf("duplicate scan:                            %7.3f s\n", u);
  std::printf("table work measured alone (sum):           %7.3f s  (%.0f%% of pixlst)\n", d + u,
              100 * (d + u) / l);
  return 0;
} catch (const Fault& f) {
  std::fprintf(stderr, "fault: %s\n", f.what());
  return 255;
}
