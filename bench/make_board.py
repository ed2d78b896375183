"""Makes the large board of the benchmark suite in the current folder.

Usage: make_board.py PICTURES FOLDERS ENTRIES BIG_LINES LONG_FILES

PICS/G01 ... hold PICTURES GIF files in FOLDERS folders (sparse files of 600 bytes to 400 kB, ten
resolutions, 4 to 256 colours, dated 1988 to 2005). In every folder the names DUP01000, DUP02000
... recur (duplicate names across folders), two files are text (not a GIF), one is a 5-byte stub
and one a 300-byte GIF (too small to load). DIR/ holds the pristine DIR files: DIR01 ... one per
folder with ENTRIES entries each (the folder's pictures in name order, every tenth one a ZIP
entry instead; each GIF entry with its picture's file size, as an entry is tagged only when the
sizes agree; descriptions of one to four lines, some too long for the tag to fit), and DIRBIG
of BIG_LINES lines over all folders. LONG/ holds LONG_FILES DIR files (L001 ...) that together
have ten times the lines of DIR/, each well under the 32,767-line limit, over the same pictures.
PIXTALO.CFG and LONGO.CFG list them; PIXTAL.CFG and LONG.CFG are the two first configuration
files (report style 1). Prints the line counts."""
import os
import random
import struct
import sys
import time

pictures, folders, entries, big_lines, long_files = map(int, sys.argv[1:6])
random.seed(1990)
sizes = [(320, 200), (320, 240), (320, 400), (640, 400), (640, 480), (512, 512), (800, 600),
         (1024, 768), (1280, 1024), (720, 348)]
start = time.mktime((1988, 1, 1, 12, 0, 0, 0, 0, -1))
span = time.mktime((2005, 12, 31, 12, 0, 0, 0, 0, -1)) - start
per_folder = pictures // folders


def picture_name(folder, n):
    return "DUP%05d" % n if n % 1000 == 0 else "P%02d%05d" % (folder, n)


# The size of every file, by folder and number: a DIR entry carries its picture's size, as an
# entry is tagged only when its size field is the picture's file size.
file_sizes = {}
os.makedirs("PICS", exist_ok=True)
for f in range(1, folders + 1):
    path = "PICS/G%02d" % f
    os.mkdir(path)
    for n in range(1, per_folder + 1):
        name = "%s/%s.GIF" % (path, picture_name(f, n))
        fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        if n % 2500 == 7:
            os.write(fd, b"This is a text file, not a picture.\r\n" * 20)
        elif n % 5000 == 13:
            os.write(fd, b"GIF8a")
        else:
            w, h = random.choice(sizes)
            bits = random.choice([1, 3, 4, 7, 7, 7])
            os.write(fd, b"GIF87a" + struct.pack("<HHBBB", w, h, 0x80 | bits, 0, 0))
            size = 300 if n % 5000 == 17 else 600 + random.randrange(400000)
            os.pwrite(fd, b";", size - 1)  # a whole GIF ends with its trailer
        file_sizes[(f, n)] = os.fstat(fd).st_size
        os.close(fd)
        moment = start + random.random() * span
        os.utime(name, (moment, moment))

words = ("the a of and picture photo scan sunset over sea mountain lake city night flower girl car "
         "ship plane train castle harbour winter summer VGA colour digitized from original art "
         "by unknown artist high quality").split()


def text(limit):
    out = " ".join(random.choice(words) for _ in range(random.randint(2, 10)))
    return out[:limit].rstrip()


def entry_lines(name, size=None):
    if size is None:
        size = random.randint(1000, 999999)
    month, day, year = random.randint(1, 12), random.randint(1, 28), random.randint(88, 99)
    first = "%-12s %8d  %02d-%02d-%02d  " % (name, size, month, day, year)
    # One description in eight runs close to column 78, so its tag goes on a line of its own.
    lines = [first + (text(44) if random.random() < 0.875 else "x" * 44)]
    for _ in range(random.choice([0, 0, 1, 1, 1, 2, 2, 3])):
        lines.append(" " * 31 + "| " + text(44))
    return lines


def header(title):
    return ["@X0F" + title, "Pictures of the board", "path: \\pics", "-" * 38,
            "Name           Size      Date    Description", "============ ========  ========  ====="]


def write_dir(path, lines):
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode())


def board_entry(folder):
    n = random.randint(1, per_folder)
    if random.random() < 0.9:
        return picture_name(folder, n) + ".GIF", file_sizes[(folder, n)]
    return "F%02d%05d.ZIP" % (folder, n), None


def dir_of_lines(title, count, pick):
    lines = header(title)
    while len(lines) < count:
        lines += entry_lines(*pick())
        if random.random() < 0.01:
            lines += ["", "=====[ More pictures ]====="]
    return lines[:count]


os.mkdir("DIR")
os.mkdir("LONG")
names = []
total = 0
for f in range(1, folders + 1):
    lines = header("Pictures of folder %d" % f)
    for n in range(1, entries + 1):
        n_in_folder = (n - 1) % per_folder + 1
        if n % 10:
            lines += entry_lines(picture_name(f, n_in_folder) + ".GIF",
                                 file_sizes[(f, n_in_folder)])
        else:
            lines += entry_lines("F%02d%05d.ZIP" % (f, n_in_folder))
    names.append("DIR%02d" % f)
    write_dir("DIR/" + names[-1], lines)
    total += len(lines)
    print("DIR/%s: %d entries, %d lines" % (names[-1], entries, len(lines)))
lines = dir_of_lines("All pictures", big_lines, lambda: board_entry(random.randint(1, folders)))
names.append("DIRBIG")
write_dir("DIR/DIRBIG", lines)
total += len(lines)
print("DIR/DIRBIG: %d lines; all DIR files: %d lines" % (len(lines), total))

per_long = -(-10 * total // long_files)
assert per_long < 32767, "a long DIR file would pass the 32,767-line limit"
long_names = []
for k in range(1, long_files + 1):
    long_names.append("L%03d" % k)
    write_dir("LONG/" + long_names[-1],
              dir_of_lines("Long list %d" % k, per_long,
                           lambda: board_entry(random.randint(1, folders))))
print("LONG: %d files of %d lines, %d lines (%.1f times DIR/)" %
      (long_files, per_long, long_files * per_long, long_files * per_long / total))


def config(path, dir_list, gif_dirs):
    with open(path, "wb") as out:
        out.write(("\r\n".join([dir_list, "Large board", "1", "32", "All pictures of the board",
                                "IBM", "ANSI"] + gif_dirs) + "\r\n").encode())


gif_dirs = ["PICS\\G%02d" % f for f in range(1, folders + 1)]
write_dir("PIXTALO.CFG", ["DIR\\" + n for n in names])
write_dir("LONGO.CFG", ["LONG\\" + n for n in long_names])
config("PIXTAL.CFG", "PIXTALO.CFG", gif_dirs)
config("LONG.CFG", "LONGO.CFG", gif_dirs)
