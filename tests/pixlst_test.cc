// pixlst end to end: the built program run in a scratch folder on GIF files made in the test, its
// whole output compared byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace {

using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::RunResult;
using testing_support::ScratchDir;

// 13 header bytes and some picture bytes after them, the last of them the trailer: a whole GIF.
std::string gif(const char* version, std::uint16_t width, std::uint16_t height, int packed,
                std::size_t picture_bytes = 7) {
  // The version must hold three characters: with "GIF" it fills the six signature bytes, and the
  // fields that follow bring the header to 13 bytes.
  std::string bytes = std::string("GIF") + version;
  // GIF stores its words low byte first: 640 is 0x0280 and is written as 0x80 0x02.
  for (std::uint16_t word : {width, height}) {
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  // The low three bits, n, give 2^(n+1) colors, and bits 4 to 6, m, give a palette of 2^(3(m+1)).
  // In 0xB3 both are 3, so a listing must show 16 and 4096; in 0xD5 both are 5, which gives 64 and
  // 262144.
  bytes += static_cast<char>(packed);
  bytes += std::string(2, '\0');
  // The default of 7 picture bytes makes a file of 20 bytes. Zero has to skip this line, since
  // picture_bytes - 1 is unsigned and would wrap round to a huge length; what is left is the bare
  // 13-byte header with no trailer.
  if (picture_bytes > 0) bytes += std::string(picture_bytes - 1, '\x2C') + '\x3B';
  return bytes;
}

// Sets the modification time, read as UTC (pixlst runs with TZ=UTC).
void set_mtime(const std::string& path, int year, int month, int day, int hour, int minute,
               int second) {
  std::tm fields{};
  // A tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // The first entry is the access time, the second the modification time. timegm reads the fields
  // as UTC whatever the zone of the test process is; mktime would shift them by that zone.
  timespec times[2] = {{timegm(&fields), 0}, {timegm(&fields), 0}};
  // A failure here returns from this helper alone: the calling test is marked as failed but still
  // goes on to its own checks.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The date is set after the write, because writing gives the file the current time. The fixed time
// has an even second, so it appears unchanged as 03:04:06 although the listing shows seconds in
// steps of two.
void write_dated(const ScratchDir& scratch, const std::string& name, const std::string& bytes) {
  scratch.write(name, bytes);
  set_mtime(scratch.at(name), 2026, 1, 2, 3, 4, 6);
}

// The program runs inside the scratch folder, so the tests can give templates relative to it.
// TZ=UTC makes the shown times agree with those that set_mtime stored.
RunResult pixlst(const ScratchDir& scratch, const std::vector<std::string>& arguments) {
  return testing_support::run(executable("pixlst"), arguments, scratch.path(), {}, {"TZ=UTC"});
}

// The template is expected back exactly as it was typed, with its own case and its backslashes. A
// template without matches gets an error line in place of this heading.
std::string heading(const std::string& file_template) {
  return "  File Template: " + file_template +
         "\r\n  Filename   Sig.  Res. (HxVxColors)  Palette     Size       Date / Time\r\n";
}

// A call without arguments counts as a mistake, hence status 1, yet the text is expected on
// standard output and nothing on standard error.
TEST(PixlstTest, NoArgumentGivesTheUsageText) {
  ScratchDir scratch;
  RunResult result = pixlst(scratch, {});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            crlf_lines({
                "Pixlst prints information about .gif files. (GIF is a trademark of CompuServe "
                "Incorporated.)",
                "usage: pixlst [drive][path]filename [<repeat>]  Wildcards (*?) OK in filenames.",
                "Free software from the Pixtal project authors, 2026.  Distribute freely.  "
                "Revision 2.0.",
                "Output Format:",
                "   File Template:  Specification from command line for the following files.",
                "   Filename:       File(s) matching the template.",
                "   Sig.:           GIF Standard version number from file header.",
                "   Res.:           Logical Screen Size -- H is width in pixels, V is height",
                "                   in pixels, Col. is number of colors defined. (2^bits /pixel)",
                "   Palette:        Number of colors in palette from which the defined colors",
                "                   were selected. (Note: This value may be misleading.)",
                "   Size:           Size of this file in bytes. (DOS directory information.)",
                "   Date/Time       Creation date and time of this file. (Note: This is not",
                "                   necessarilly the time that the IMAGE was created.)",
            }));
  EXPECT_EQ(result.errors, "");
}

TEST(PixlstTest, TemplateWithoutMatches) {
  ScratchDir scratch;
  // Neither a directory nor a hidden host file is an ordinary match.
  scratch.make_dir("SUB.GIF");
  // This is a well-formed GIF, so it is the leading dot of its name that keeps it out of the
  // listing, not its contents.
  scratch.write(".PIC.GIF", gif("89a", 640, 480, 0xB3));
  scratch.write("PIC.TXT", "text");
  RunResult result = pixlst(scratch, {"*.GIF"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "Error - no files match: *.GIF\r\n\r\n0 files listed.\r\n");
}

// A template without matches neither stops the run nor changes the exit status; the next one is
// still listed. B.GIF has 1000 picture bytes after its 13 header bytes, hence the size 1013.
TEST(PixlstTest, TwoTemplatesTheFirstWithoutMatches) {
  ScratchDir scratch;
  write_dated(scratch, "A.GIF", gif("89a", 640, 480, 0xB3));
  write_dated(scratch, "B.GIF", gif("87a", 320, 200, 0xF7, 1000));
  RunResult result = pixlst(scratch, {"NONE*.GIF", "*.GIF"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            "Error - no files match: NONE*.GIF\r\n" + heading("*.GIF") +
                crlf_lines({
                    "A.GIF         89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "B.GIF         87a   320 x 200 x 256  16777216      1013   01/02/26  03:04:06",
                    "",
                    "2 files listed.",
                }));
}

TEST(PixlstTest, DirectoryOfThreeGifsAndATextFile) {
  ScratchDir scratch;
  scratch.write("ABCDEFGH.GIF", gif("89a", 640, 480, 0x80));
  // The odd second tests the rounding: 23:59:59 must be listed as 23:59:58, always downwards, as
  // 13:45:31 becomes 13:45:30 further down.
  set_mtime(scratch.at("ABCDEFGH.GIF"), 1999, 12, 31, 23, 59, 59);
  scratch.write("BIG.GIF", gif("87a", 1280, 1024, 0xF7, 250000));
  set_mtime(scratch.at("BIG.GIF"), 2026, 12, 30, 5, 6, 8);
  scratch.write("OLD.GIF", gif("89a", 800, 600, 0xD5));
  set_mtime(scratch.at("OLD.GIF"), 2005, 7, 4, 13, 45, 31);
  // A file that is no GIF still gets a line and is counted, which makes the total 4 and not 3.
  write_dated(scratch, "README.TXT", "Pictures of the month\r\n");
  RunResult result = pixlst(scratch, {"*.*"});
  EXPECT_EQ(result.status, 0);
  const std::string big =
      "BIG.GIF       87a  1280 x 1024 x 256  16777216    250013   12/30/26  05:06:08";
  // The height column is three characters wide, so the four digits of 1024 push the rest of the
  // row one place to the right: 77 characters, where a height such as 480 would give 76. The check
  // guards the expected text itself against a miscounted blank.
  EXPECT_EQ(big.size(), 77u);
  EXPECT_EQ(result.output,
            heading("*.*") +
                crlf_lines({
                    "ABCDEFGH.GIF  89a   640 x 480 x 2           8        20   12/31/99  23:59:58",
                    big,
                    "OLD.GIF       89a   800 x 600 x 64     262144        20   07/04/05  13:45:30",
                    "README.TXT    -not a gif file",
                    "",
                    "4 files listed.",
                }));
}

TEST(PixlstTest, HostNamesInLowerCaseAndBytesAbove127) {
  ScratchDir scratch;
  write_dated(scratch, "pic.gif", gif("89a", 640, 480, 0xB3));
  // The byte 0xE9 must come out unchanged while the ASCII letters around it are raised to
  // capitals. The letter t is no hex digit, so it ends the escape before it.
  write_dated(scratch, "\xE9t\xE9.gif", gif("89a", 1024, 768, 0xF7));
  scratch.make_dir("pics");
  // The template PICS\*.GIF has to reach this file although folder and name differ from it in case
  // and the separator is a backslash.
  write_dated(scratch, "pics/Sunset.Gif", gif("87a", 320, 200, 0x91));
  // This name does not fit the 8.3 form. The wildcard *.gif must pass it over, and it is listed
  // only when named in full, in its own case and with a single blank before the version.
  write_dated(scratch, "a_long_picture_name.gif", gif("89a", 16, 16, 0x80));
  RunResult result = pixlst(scratch, {"*.gif", "PICS\\*.GIF", "a_long_picture_name.gif"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      result.output,
      heading("*.gif") +
          crlf_lines({
              "PIC.GIF       89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
              "\xE9T\xE9.GIF       89a  1024 x 768 x 256  16777216        20   01/02/26  03:04:06",
          }) +
          heading("PICS\\*.GIF") +
          crlf_lines({
              "SUNSET.GIF    87a   320 x 200 x 4          64        20   01/02/26  03:04:06",
          }) +
          heading("a_long_picture_name.gif") +
          crlf_lines({
              "a_long_picture_name.gif 89a    16 x  16 x 2           8        20   01/02/26  "
              "03:04:06",
              "",
              "4 files listed.",
          }));
}

TEST(PixlstTest, UnreadableFileIsReportedAndNotCounted) {
  ScratchDir scratch;
  // A drive letter is an ordinary part of a host name: the shown path is A: and the name.
  for (const char* folder : {"pics", "A:"}) {
    // For the second folder the file lies at A:/A.GIF in the scratch folder, and the template
    // A:*.GIF, without any slash, must still find it.
    write_dated(scratch, folder + std::string("/A.GIF"), gif("89a", 640, 480, 0xB3));
    write_dated(scratch, folder + std::string("/LOCKED.GIF"), gif("89a", 640, 480, 0xB3));
    // Mode 0 comes last, once the file has been written and dated.
    ASSERT_EQ(chmod(scratch.at(folder + std::string("/LOCKED.GIF")).c_str(), 0), 0);
  }
  std::vector<std::string> arguments = {"pics\\*.GIF", "A:*.GIF"};
  std::string program = executable("pixlst");
  if (geteuid() == 0) {
    // Root reads any file; without these two capabilities the file's mode holds for root too.
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root without setpriv";
    // setpriv takes its option first, then the program to run, then that program's arguments, so
    // both go in front of the templates. This must happen before program is replaced by the path
    // of setpriv.
    arguments.insert(arguments.begin(), {"--bounding-set=-dac_override,-dac_read_search", program});
    program = "/usr/bin/setpriv";
  }
  RunResult result = testing_support::run(program, arguments, scratch.path(), {}, {"TZ=UTC"});
  // A file that cannot be opened gets a message in its row but leaves the status at 0. Of the four
  // files two are locked, so the count is 2.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            heading("pics\\*.GIF") +
                crlf_lines({
                    "A.GIF         89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "Couldn't open 'pics\\LOCKED.GIF'",
                }) +
                heading("A:*.GIF") +
                crlf_lines({
                    "A.GIF         89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "Couldn't open 'A:LOCKED.GIF'",
                    "",
                    "2 files listed.",
                }));
}

TEST(PixlstTest, ControlBytesOfTheVersionAreWrittenAsQuestionMarks) {
  ScratchDir scratch;
  // Written as they are, these line ends would break the row in two, and the 0x1B bytes of the
  // next files would start a terminal control sequence.
  write_dated(scratch, "A.GIF", gif("\n\r\n", 640, 480, 0xB3));
  write_dated(scratch, "B.GIF", gif("\x1b]0", 320, 200, 0xF7));
  write_dated(scratch, "C.GIF", gif("\x1b(\x07", 800, 600, 0xD5));
  // 0x7F is a control byte and becomes a question mark; 0x9B lies above the ASCII range and is
  // passed through.
  write_dated(scratch, "D.GIF", gif("8\x7f\x9b", 16, 16, 0x80));
  RunResult result = pixlst(scratch, {"*.GIF"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            heading("*.GIF") +
                crlf_lines({
                    "A.GIF         ???   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "B.GIF         ?]0   320 x 200 x 256  16777216        20   01/02/26  03:04:06",
                    "C.GIF         ?(?   800 x 600 x 64     262144        20   01/02/26  03:04:06",
                    "D.GIF         8?\x9b    16 x  16 x 2           8        20   01/02/26  "
                    "03:04:06",
                    "",
                    "4 files listed.",
                }));
}

TEST(PixlstTest, FifoIsNeverOpened) {
  ScratchDir scratch;
  write_dated(scratch, "A.GIF", gif("89a", 640, 480, 0xB3));
  // Opening a FIFO for reading blocks until something opens it for writing, which nothing does
  // here. The wildcard has to leave it out silently, and its exact name has to be reported as
  // matching no file.
  ASSERT_EQ(mkfifo(scratch.at("X.GIF").c_str(), 0644), 0);
  // A hang would end in timeout's status 124 instead of a listing.
  RunResult result =
      testing_support::run("/usr/bin/timeout", {"20", executable("pixlst"), "*.GIF", "X.GIF"},
                           scratch.path(), {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            heading("*.GIF") +
                crlf_lines({
                    "A.GIF         89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "Error - no files match: X.GIF",
                    "",
                    "1 files listed.",
                }));
}

// A GIF that does not end with its trailer, padding of Ctrl-Z or NUL aside, is marked after its
// fields; a whole GIF's line is as it always was.
TEST(PixlstTest, AGifCutShortIsMarked) {
  ScratchDir scratch;
  write_dated(scratch, "WHOLE.GIF", gif("89a", 640, 480, 0xB3, 100));
  // 13 + 1000 + 11 bytes make 1024, a file filled up to a full block with Ctrl-Z. The listed size
  // includes the padding.
  write_dated(scratch, "XMODEM.GIF", gif("89a", 640, 480, 0xB3, 1000) + std::string(11, '\x1A'));
  write_dated(scratch, "NULS.GIF", gif("89a", 640, 480, 0xB3, 200) + std::string(43, '\0'));
  // The header alone is enough for the fields to be shown, but no trailer follows it, so the line
  // carries the mark.
  write_dated(scratch, "HEADER.GIF", gif("89a", 640, 480, 0xB3, 0));
  std::string cut = gif("87a", 800, 600, 0xF7, 5000);
  // Overwriting the trailer keeps the length at 5013, so the mark can come only from the last byte
  // and not from the size.
  cut.back() = '\x2C';
  write_dated(scratch, "CUT.GIF", cut);
  // Padding does not make up for a missing trailer: once the 20 Ctrl-Z bytes are skipped, the last
  // byte is still 0x2C.
  write_dated(scratch, "PADDED.GIF", cut + std::string(20, '\x1A'));
  RunResult result = pixlst(scratch, {"*.GIF"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      result.output,
      heading("*.GIF") +
          crlf_lines({
              "CUT.GIF       87a   800 x 600 x 256  16777216      5013   01/02/26  03:04:06  -cut "
              "short",
              "HEADER.GIF    89a   640 x 480 x 16       4096        13   01/02/26  03:04:06  -cut "
              "short",
              "NULS.GIF      89a   640 x 480 x 16       4096       256   01/02/26  03:04:06",
              "PADDED.GIF    87a   800 x 600 x 256  16777216      5033   01/02/26  03:04:06  -cut "
              "short",
              "WHOLE.GIF     89a   640 x 480 x 16       4096       113   01/02/26  03:04:06",
              "XMODEM.GIF    89a   640 x 480 x 16       4096      1024   01/02/26  03:04:06",
              "",
              "6 files listed.",
          }));
}

TEST(PixlstTest, LongTemplateAndFilesThatEndInsideTheHeader) {
  ScratchDir scratch;
  const std::string folder =
      "pictures_of_the_month_from_the_sysop_archive/"
      "scanned_at_the_club_meeting_in_nineteen_ninety_one";
  // Keeps the test meaningful if the folder name is ever edited: the template must stay longer
  // than 80 characters.
  ASSERT_GT(folder.size(), 80u);
  write_dated(scratch, folder + "/DEEP.GIF", gif("89a", 640, 480, 0xB3));
  write_dated(scratch, folder + "/GIF3.GIF", "GIF");
  // Twelve bytes are one short of a header. Both this file and the three-byte one begin with GIF,
  // yet they must be listed as no GIF, and both are counted.
  write_dated(scratch, folder + "/GIF12.GIF", gif("89a", 640, 480, 0xB3).substr(0, 12));
  const std::string file_template = folder + "/*.GIF";
  RunResult result = pixlst(scratch, {file_template});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            heading(file_template) +
                crlf_lines({
                    "DEEP.GIF      89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "GIF12.GIF     -not a gif file",
                    "GIF3.GIF      -not a gif file",
                    "",
                    "3 files listed.",
                }));
}

TEST(PixlstTest, SameListingOnATerminal) {
  // script runs the command on a pseudo-terminal and, with -e, returns its exit status. Without
  // stty -opost the terminal would turn each LF into CR LF, and the lines would end in CR CR LF.
  if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script is not installed";
  ScratchDir scratch;
  write_dated(scratch, "A.GIF", gif("89a", 640, 480, 0xB3));
  // The terminal passes the bytes unchanged (no LF to CR LF translation).
  RunResult result = testing_support::run(
      "/usr/bin/script",
      {"-qec", "stty -opost; exec " + executable("pixlst") + " A.GIF", "/dev/null"}, scratch.path(),
      {}, {"TZ=UTC"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            heading("A.GIF") +
                crlf_lines({
                    "A.GIF         89a   640 x 480 x 16       4096        20   01/02/26  03:04:06",
                    "",
                    "1 files listed.",
                }));
}

}  // namespace

// A listing that cannot be written (here to /dev/full, as on a full disk) is a fault named on
// standard error with exit status 255, so nobody takes the short file for the whole listing.
TEST(PixlstTest, FullDiskIsAFault) {
  ScratchDir scratch;
  // The explicit length 13 is needed because the literal contains NUL bytes, at which a plain
  // conversion would stop.
  scratch.write("PIC.GIF", std::string("GIF89a\x80\x02\xe0\x01\xf7\0\0", 13));
  // The shell is there for the redirection. The executable's path arrives as $0, the quotes leave
  // the wildcard to pixlst, and exec makes the shell's exit status that of pixlst.
  RunResult result = testing_support::run(
      "/bin/sh", {"-c", "exec \"$0\" '*.GIF' > /dev/full", executable("pixlst")}, scratch.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.errors, "pixlst: cannot write standard output: No space left on device\n");
}
