/* The least work a whole pixtal run over a board needs, done the plainest way: a lister process
   per picture folder read through a pipe (as many listing at a time as pixtal runs), every DIR
   file read once and written once through a temporary file beside it, flushed, renamed over it
   and its folder flushed (the syncs of pixtal's safe rewrite), and the report files written the
   same way at the sizes pixtal gives them, the two small lists appended without a flush.

   Usage: fair_floor [-j AT_ONCE] LISTER FOLDER... -d DIR_FILE... -r NAME BYTES... -a NAME BYTES...
   LISTER is started as `LISTER -T FOLDER *.GIF` (the yardstick lister takes a folder and a pattern;
   -T reads each GIF's last bytes too, as pixlst does to find one cut short).
   Exit status 0, or 1 with a line on standard error when anything failed. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

enum { kBlock = 64 * 1024, kMostFolders = 4096 };

static char block[1 << 20];

static void fail(const char* what, const char* name) {
  fprintf(stderr, "fair_floor: %s %s: %s\n", what, name, strerror(errno));
  exit(1);
}

struct Lister {
  pid_t pid;
  int out;
};

static struct Lister start_lister(const char* lister, const char* folder) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) fail("cannot make a pipe for", folder);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  char* argv[] = {(char*)lister, "-T", (char*)folder, "*.GIF", NULL};
  struct Lister started = {0, pipe_ends[0]};
  errno = posix_spawn(&started.pid, lister, &actions, NULL, argv, environ);
  if (errno != 0) fail("cannot start", lister);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  return started;
}

/* Reads the listing to its end and reaps the lister. */
static void take_listing(struct Lister lister, const char* folder) {
  ssize_t got;
  while ((got = read(lister.out, block, sizeof block)) > 0) {
  }
  if (got < 0) fail("cannot read the listing of", folder);
  close(lister.out);
  int status;
  if (waitpid(lister.pid, &status, 0) != lister.pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    errno = ECHILD;
    fail("the lister failed on", folder);
  }
}

static void write_all(int fd, const char* bytes, size_t size, const char* name) {
  while (size > 0) {
    ssize_t put = write(fd, bytes, size);
    if (put < 0) fail("cannot write", name);
    bytes += put;
    size -= (size_t)put;
  }
}

/* The temporary file beside `name`, written by `fill`, flushed, renamed over `name`, and the
   folder flushed. */
static void replace(const char* name, void (*fill)(int fd, const char* name, long long bytes),
                    long long bytes) {
  char folder_text[4096], base_text[4096], temporary[8200];
  snprintf(folder_text, sizeof folder_text, "%s", name);
  snprintf(base_text, sizeof base_text, "%s", name);
  const char* folder = dirname(folder_text);
  snprintf(temporary, sizeof temporary, "%s/.%s.floor-new", folder, basename(base_text));
  int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot make", temporary);
  fill(fd, name, bytes);
  if (fsync(fd) != 0) fail("cannot flush", temporary);
  if (close(fd) != 0) fail("cannot write", temporary);
  if (rename(temporary, name) != 0) fail("cannot rename over", name);
  int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0 || fsync(folder_fd) != 0) fail("cannot flush the folder", folder);
  close(folder_fd);
}

/* The old content, read once, is the new. */
static void copy_old(int fd, const char* name, long long unused) {
  (void)unused;
  int old = open(name, O_RDONLY | O_CLOEXEC);
  if (old < 0) fail("cannot open", name);
  ssize_t got;
  while ((got = read(old, block, kBlock)) > 0) write_all(fd, block, (size_t)got, name);
  if (got < 0) fail("cannot read", name);
  close(old);
}

/* Report lines of 80 bytes, as many as make `bytes`. */
static void fill_report(int fd, const char* name, long long bytes) {
  for (long long left = bytes; left > 0;) {
    size_t n = left < kBlock ? (size_t)left : kBlock;
    write_all(fd, block, n, name);
    left -= (long long)n;
  }
}

static void append(const char* name, long long bytes) {
  int fd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot open", name);
  fill_report(fd, name, bytes);
  close(fd);
}

int main(int argc, char** argv) {
  int at_once = 2;
  int i = 1;
  if (i + 1 < argc && strcmp(argv[i], "-j") == 0) {
    at_once = atoi(argv[i + 1]);
    i += 2;
  }
  if (i >= argc || at_once < 1) {
    fprintf(stderr,
            "usage: fair_floor [-j AT_ONCE] LISTER FOLDER... -d DIR_FILE... "
            "-r NAME BYTES... -a NAME BYTES...\n");
    return 2;
  }
  const char* lister = argv[i++];
  const char* folders[kMostFolders];
  int folder_count = 0;
  while (i < argc && argv[i][0] != '-' && folder_count < kMostFolders)
    folders[folder_count++] = argv[i++];
  for (size_t k = 0; k < sizeof block; ++k)
    block[k] = (k % 80 == 78) ? '\r' : (k % 80 == 79) ? '\n' : 'x';

  /* The listings in folder order, each with the next ones already running. */
  struct Lister running[kMostFolders];
  int started = 0;
  for (int k = 0; k < folder_count; ++k) {
    while (started < folder_count && started < k + at_once) {
      running[started] = start_lister(lister, folders[started]);
      ++started;
    }
    take_listing(running[k], folders[k]);
  }

  char mode = 0;
  for (; i < argc; ++i) {
    if (argv[i][0] == '-' && argv[i][1] && !argv[i][2]) {
      mode = argv[i][1];
      continue;
    }
    if (mode == 'd') {
      replace(argv[i], copy_old, 0);
    } else if ((mode == 'r' || mode == 'a') && i + 1 < argc) {
      long long bytes = atoll(argv[i + 1]);
      if (mode == 'r') {
        replace(argv[i], fill_report, bytes);
      } else {
        append(argv[i], bytes);
      }
      ++i;
    }
  }
  return 0;
}
