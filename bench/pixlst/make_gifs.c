/* Makes a folder of small GIF files for the pixlst benchmark: P0000001.GIF ... with 13 header
   bytes and a little padding, sizes and packed bytes varied. Usage: make_gifs FOLDER COUNT */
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
    size_t length = 13 + (size_t)(n % 32);
    if (write(fd, bytes, length) != (ssize_t)length) return 1;
    close(fd);
  }
  return 0;
}
