/* The least work a GIF header lister can do: readdir, stat, open, read 13 bytes, close and one
   printf line per file (the same line pixlst prints), through a large output buffer. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Walks a folder once and prints a line of header fields, size and local time for each regular
   file whose name does not begin with a dot, then the count. Entries that cannot be examined or
   opened are passed over uncounted, while a file without a GIF signature still gets a line and is
   counted. */
int main(int argc, char** argv) {
  static char out_buffer[1 << 20];
  const char* folder = argc > 1 ? argv[1] : ".";
  char path[4096];
  long listed = 0;
  DIR* dir = opendir(folder);
  if (!dir) return 2;
  /* This has to precede the first output on stdout. The buffer is static because stdout is flushed
     at exit, after main's own locals are gone. */
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  printf("  File Template: %s\\*.GIF\r\n", folder);
  printf("  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time\r\n");
  struct dirent* entry;
  while ((entry = readdir(dir))) {
    if (entry->d_name[0] == '.') continue;
    snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    int fd = open(path, O_RDONLY);
    if (fd < 0) continue;
    unsigned char h[13];
    ssize_t got = read(fd, h, sizeof h);
    close(fd);
    ++listed;
    if (got < 13 || memcmp(h, "GIF", 3) != 0) {
      printf("%-14s-not a gif file\r\n", entry->d_name);
      continue;
    }
    char version[4] = {0};
    for (int i = 0; i < 3 && h[3 + i]; ++i) version[i] = (char)h[3 + i];
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    /* Width and height are stored low byte first: 0x80, 0x02 gives 640. Low packed bits of 7 give
       1 << 8 = 256 colours, and seconds are rounded down to even, 37 to 36. */
    printf("%-14s%3s  %4u x %3u x %-3d  %8ld  %8lld   %02d/%02d/%02d  %02d:%02d:%02d\r\n",
           entry->d_name, version, h[6] | h[7] << 8u, h[8] | h[9] << 8u, 1 << ((h[10] & 7) + 1),
           1L << (3 * (((h[10] >> 4) & 7) + 1)), (long long)st.st_size, local.tm_mon + 1,
           local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec / 2 * 2);
  }
  closedir(dir);
  printf("\r\n%ld files listed.\r\n", listed);
  return 0;
}
