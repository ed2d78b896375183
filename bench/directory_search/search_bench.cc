// Times the directory search over one big folder against the floor of reading the folder and
// examining every entry, and name resolution of one name in it.
//
//   search_bench <folder> <rounds>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/dos_files.h"

namespace {

// Runs each workload a given number of times on a steady clock and prints the median time as one
// table row. A workload is a callable returning a long, so a file count, a match count or a yes/no
// answer passes through median_ms in the same way. main reuses one `result` and one `ms`, so each
// row has to be printed before the next median_ms call overwrites them.
double median_ms(int rounds, const std::function<long()>& run, long& result) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    result = run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  // With an even number of rounds this is the upper of the two middle times: 4 rounds give
  // times[2], the third smallest.
  return times[times.size() / 2];
}

long floor_scan(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  DIR* dir = fdopendir(fd);
  long regular = 0;
  struct stat st;
  while (dirent* entry = readdir(dir)) {
    // Dot names are dropped before the fstatat call. Flag 0 follows symbolic links, so a link to a
    // regular file counts too.
    if (entry->d_name[0] != '.' && fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
      ++regular;
  }
  // The stream took over `fd` at fdopendir, so this closes both.
  closedir(dir);
  return regular;
}

long search(const std::string& pattern) {
  dos::DirectorySearch found;
  long count = 0;
  // find_next runs after each counted match, and a failing find_first leaves the count at 0.
  for (bool more = found.find_first(pattern); more; more = found.find_next()) ++count;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: search_bench <folder> <rounds>\n");
    return 2;
  }
  std::string folder = argv[1];
  int rounds = std::atoi(argv[2]);
  long result = 0;
  double ms = median_ms(
      rounds, [&] { return floor_scan(folder); }, result);
  std::printf("| readdir + fstatat of every entry (floor) | %ld files | %.1f ms |\n", result, ms);
  ms = median_ms(
      rounds, [&] { return search(folder + "/*.GIF"); }, result);
  std::printf("| DirectorySearch *.GIF | %ld matches | %.1f ms |\n", result, ms);
  ms = median_ms(
      rounds, [&] { return search(folder + "/*.*"); }, result);
  std::printf("| DirectorySearch *.* | %ld matches | %.1f ms |\n", result, ms);
  ms = median_ms(
      rounds, [&] { return dos::file_exists(folder + "/P0000001.GIF") ? 1L : 0L; }, result);
  std::printf("| file_exists, exact name | %ld | %.3f ms |\n", result, ms);
  ms = median_ms(
      rounds, [&] { return dos::file_exists(folder + "/P0000002.GIF") ? 1L : 0L; }, result);
  std::printf("| file_exists, case variant (folder read) | %ld | %.3f ms |\n", result, ms);
  return 0;
}
