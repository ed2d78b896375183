/* The kernel's own price of listing one GIF file: the four calls no lister can leave out (stat,
   open, a 13-byte read, close), each relative to the folder so no path is walked twice, and one
   empty call for the price of entering the kernel. The folder's names are read first, so only
   the calls are timed. Prints microseconds per file, the best of three passes.
   Usage: syscall_floor FOLDER */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* dir = opendir(argv[1]);
  if (!dir) return 2;
  int folder = dirfd(dir);
  long count = 0, room = 1024;
  char(*names)[256] = malloc(room * sizeof *names);
  struct dirent* entry;
  while ((entry = readdir(dir))) {
    if (entry->d_name[0] == '.') continue;
    if (count == room) names = realloc(names, (room *= 2) * sizeof *names);
    snprintf(names[count++], sizeof *names, "%s", entry->d_name);
  }
  if (count == 0) return 2;
  double best_stat = 1e9, best_read = 1e9, best_empty = 1e9;
  for (int pass = 0; pass < 3; ++pass) {
    struct stat st;
    unsigned char header[13];
    double t0 = now();
    for (long i = 0; i < count; ++i) fstatat(folder, names[i], &st, 0);
    double t1 = now();
    for (long i = 0; i < count; ++i) {
      int fd = openat(folder, names[i], O_RDONLY);
      if (fd >= 0) {
        if (read(fd, header, sizeof header) < 0) return 3;
        close(fd);
      }
    }
    double t2 = now();
    for (long i = 0; i < count; ++i) getppid();
    double t3 = now();
    if (t1 - t0 < best_stat) best_stat = t1 - t0;
    if (t2 - t1 < best_read) best_read = t2 - t1;
    if (t3 - t2 < best_empty) best_empty = t3 - t2;
  }
  printf(
      "%ld files, microseconds per file: stat %.2f, open+read+close %.2f, all four %.2f; "
      "empty call %.2f\n",
      count, best_stat / count * 1e6, best_read / count * 1e6,
      (best_stat + best_read) / count * 1e6, best_empty / count * 1e6);
  return 0;
}
