"""Writes a PCBoard DIR file for the pix-off benchmark: LINES lines of entries as PIXTAL leaves
them (appended tags, separate tag lines, continuation lines with trailing blanks) with one
resolution line in the column-34 layout in every five. Usage: make_dir_file.py FILE LINES"""
import sys

path, count = sys.argv[1], int(sys.argv[2])
bar = " " * 31 + "|"
block = [
    "PIC{n:05d}.GIF    46494  10-03-92  Flag of the board" + " " * 15 + "[640x480x256]",
    bar + " waving in the wind over the harbour   ",
    bar + " [640x480x256]",
    bar + " [SEE X-RAY] at the dentist",
    bar + " " * 33 + "[800x600x256]",
]
with open(path, "wb") as out:
    lines = []
    for i in range(count):
        lines.append(block[i % 5].format(n=i // 5 % 100000))
        if len(lines) == 10000:
            out.write(("\r\n".join(lines) + "\r\n").encode())
            lines = []
    if lines:
        out.write(("\r\n".join(lines) + "\r\n").encode())
