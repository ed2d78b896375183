/* Makes a folder of GIF files for the pixlst benchmark: P0000001.GIF ... with 13 header bytes,
   a little padding and the trailer 0x3B (whole GIFs), sizes and packed bytes varied; every
   fourth file is 40 kB and more (sparse between its header and its trailer), so a lister that
   reads the end of each GIF reads it apart from the header, as on a real board.
   Usage: make_gifs FOLDER COUNT */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* folder = argv[1];
  long count = atol(argv[2]);
  mkdir(folder, 0755);
  static const unsigned short sizes[][2] = {{640, 480},   {800, 600}, {1024, 768},
                                            {1280, 1024}, {320, 200}, {65535, 1}};
  static const unsigned char packed[] = {0x80, 0x91, 0xB3, 0xD5, 0xF7, 0x77};
  char path[4096];
  for (long n = 1; n <= count; ++n) {
    snprintf(path, sizeof path, "%s/P%07ld.GIF", folder, n);
    unsigned char bytes[13 + 32] = {'G', 'I', 'F', '8', n % 2 ? '9' : '7', 'a'};
    const unsigned short* size = sizes[n % 6];
    bytes[6] = size[0] & 0xFF;
    bytes[7] = size[0] >> 8;
    bytes[8] = size[1] & 0xFF;
    bytes[9] = size[1] >> 8;
    bytes[10] = packed[n % 6];
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    size_t length = 14 + (size_t)(n % 32);
    bytes[length - 1] = 0x3B;
    if (n % 4 == 0) {
      if (write(fd, bytes, 13) != 13) return 1;
      off_t big = 40000 + n % 1000;
      if (pwrite(fd, bytes + length - 1, 1, big - 1) != 1) return 1;
    } else if (write(fd, bytes, length) != (ssize_t)length) {
      return 1;
    }
    close(fd);
  }
  return 0;
}
