// pixtal and pix-off on a live board: another run at the same time, uploads appended to a DIR file
// while it is rewritten, links, FIFOs and devices named as DIR files, a wrong list, temporary
// files left by a killed run, and text after a Ctrl-Z. Through the real executables, and through
// the faulty file system where a change must land at an exact operation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "remover/pix_off_program.h"
#include "reporter/pixtal_program.h"
#include "tests/support/child_process.h"
#include "tests/support/faulty_run.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::crlf_lines;
using testing_support::dir_entry;
using testing_support::executable;
using testing_support::FaultyRun;
using testing_support::Picture;
using testing_support::read_file;
using testing_support::run_faulty;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_line_ends;

const std::string kTagIndent(31, ' ');

// A small board: pictures in PICS, DIR1 in the board's folder and DIR2 in the folder PCB.
void write_small_board(const ScratchDir& board) {
  write_picture(board, {"PICS/SUNSET.GIF", 640, 480, 256, 2000, 1993, 5, 1});
  write_picture(board, {"PICS/LAKE.GIF", 800, 600, 256, 1500, 1993, 5, 1});
  testing_support::write_board(
      board.path(),
      {testing_support::configuration_lines("1", {"PICS"}),
       {"DIR1", "PCB/DIR2"},
       {},
       {{"DIR1", crlf_lines({"Pictures of the lake and the sun",
                             dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset"),
                             dir_entry("LAKE.GIF", 1500, "05-01-93", "A lake"),
                             kTagIndent + "| [320x200x16]", "Header at the end"})},
        {"PCB/DIR2", crlf_lines({dir_entry("LAKE.GIF", 1500, "05-01-93", "The lake again"),
                                 kTagIndent + "| [800x600x256]"})}}});
}

RunResult pixtal(const ScratchDir& board) {
  return testing_support::run_pixtal(board);
}
RunResult pix_off(const ScratchDir& board, const std::string& list = "PIXTALO.CFG") {
  return testing_support::run(executable("pix-off"), {list}, board.path(), "yy", {"TZ=UTC"});
}

// Every file, folder and link under `folder`, hidden ones too: what it is and holds.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    const std::string mode = std::to_string(st.st_mode & 07777);
    if (S_ISLNK(st.st_mode)) {
      files[name] = "(link) " + fs::read_symlink(entry.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      files[name] = "(folder " + mode + ")";
    } else if (S_ISREG(st.st_mode)) {
      files[name] = "(" + mode + ") " + read_file(entry.path().string());
    } else {
      files[name] = "(other " + mode + ")";
    }
  }
  return files;
}

// The hidden temporary files of the safe rewrite under `folder`.
std::vector<std::string> rewrite_temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".pixtal-new")) names.push_back(name);
  }
  return names;
}

// An advisory lock on a folder, as another run of pixtal or pix-off holds it.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << folder;
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0) << folder << ": " << std::strerror(errno);
  }
  ~HeldFolder() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};

// ---- Two runs at once

// Another run holding the board's folder or a DIR file's folder: one line naming what is busy,
// exit status 1, and not a byte of the board changed (work files of the other run included).
TEST(LiveBoard, ARunThatCannotHaveItsLockStopsAtOnceTouchingNothing) {
  struct Case {
    const char* program;
    const char* held;  // folder in the board held by the other run
    std::string busy;  // what the line names
  };
  for (const char* program : {"pixtal", "pix-off"}) {
    for (const char* held : {".", "PCB"}) {
      SCOPED_TRACE(std::string(program) + " with " + held + " held");
      ScratchDir board;
      write_small_board(board);
      // The other run's work files and a report it is writing.
      board.write("PIXTAL.$$1", "the other run's listing");
      board.write("PIXTAL.$$3", "the other run's copy");
      board.write("PCB/.DIR2.pixtal-new", "the other run's new DIR2");
      const auto before = snapshot(board.path());
      const std::string busy = std::string(held) == "."
                                   ? "the folder " + fs::canonical(board.path()).string()
                                   : std::string("DIR file PCB/DIR2");
      RunResult result;
      {
        HeldFolder other(board.at(held));
        result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
      }
      EXPECT_EQ(result.status, 1) << result.output;
      const std::string line = std::string(program) + ": " + busy +
                               " is busy: another run of pixtal or pix-off holds it; nothing was "
                               "changed";
      EXPECT_NE(without_line_ends(result.output).find(without_line_ends(line)), std::string::npos)
          << result.output;
      EXPECT_EQ(snapshot(board.path()), before);
    }
  }
}

// A start a few milliseconds apart, as a sysop's run meets cron's.
pid_t start(const std::string& program, const std::string& argument, const std::string& folder,
            const std::string& input_file, const std::string& output_file) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int input = open(input_file.c_str(), O_RDONLY);
  int output = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0 ||
      chdir(folder.c_str()) != 0)
    _exit(127);
  setenv("TZ", "UTC", 1);
  execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// The DIR files after the runs one after another, in each order, and after each alone.
std::set<std::vector<std::string>> outcomes(const std::vector<std::string>& programs) {
  std::set<std::vector<std::string>> results;
  std::vector<std::vector<std::string>> orders = {
      programs, {programs[1], programs[0]}, {programs[0]}, {programs[1]}};
  for (const auto& order : orders) {
    ScratchDir board;
    write_small_board(board);
    for (const std::string& program : order) {
      RunResult result = program == "pixtal" ? pixtal(board) : pix_off(board);
      EXPECT_EQ(result.status, 0) << result.output;
    }
    results.insert({board.read("DIR1"), board.read("PCB/DIR2")});
  }
  return results;
}

TEST(LiveBoard, TwoRunsStartedTogetherLoseNothing) {
  const std::vector<std::vector<std::string>> pairs = {
      {"pixtal", "pixtal"}, {"pixtal", "pix-off"}, {"pix-off", "pix-off"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0] + " + " + pair[1]);
    const auto allowed = outcomes(pair);
    int busy = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
      ScratchDir board, io;
      write_small_board(board);
      io.write("input", "yy");
      pid_t pids[2];
      for (int k = 0; k < 2; ++k) {
        const std::string argument = pair[k] == "pixtal" ? "PIXTAL.CFG" : "PIXTALO.CFG";
        pids[k] = start(executable(pair[k]), argument, board.path(), io.at("input"),
                        io.at("output" + std::to_string(k)));
      }
      const auto deadline = std::chrono::steady_clock::now() + testing_support::kRunLimit;
      int status[2] = {-1, -1};
      for (int k = 0; k < 2; ++k) {
        ASSERT_GT(pids[k], 0) << "fork failed";
        status[k] = testing_support::wait_until(pids[k], deadline);
      }
      for (int k = 0; k < 2; ++k) {
        const std::string output = io.read("output" + std::to_string(k));
        EXPECT_TRUE(status[k] == 0 || status[k] == 1) << status[k] << "\n" << output;
        if (status[k] == 1) {
          ++busy;
          EXPECT_NE(
              without_line_ends(output).find("is busy: another run of pixtal or pix-off holds it"),
              std::string::npos)
              << output;
        }
      }
      EXPECT_FALSE(status[0] == 1 && status[1] == 1) << "both runs stopped";
      EXPECT_TRUE(allowed.count({board.read("DIR1"), board.read("PCB/DIR2")}))
          << "the DIR files are no outcome of the runs one after the other";
      EXPECT_FALSE(board.exists("tempfile.$$$"));
      EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
    }
    std::printf("%s + %s: %d of 16 runs found the board busy\n", pair[0].c_str(), pair[1].c_str(),
                busy);
  }
}

// ---- Uploads during a run

int pixtal_run() {
  return pixtal_program("PIXTAL.CFG");
}
int pix_off_run() {
  return pix_off_program("PIXTALO.CFG");
}

const std::string kUpload = dir_entry("UPLOAD.ZIP", 4321, "05-02-93", "Uploaded during the run");

// Appends an uploaded entry to the DIR file as PCBoard does: opened for appending, written, closed.
void upload(const std::string& path, const std::string& line) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return;
  const std::string bytes = line + "\r\n";
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) _exit(124);
  close(fd);
}

struct Program {
  const char* name;
  int (*run)();
  const char* input;
};
const Program kPrograms[] = {{"pixtal", pixtal_run, ""}, {"pix-off", pix_off_run, "yy"}};

// An upload at any one operation of the run: the run ends normally and DIR1 holds its new content
// with the uploaded entry after it; nothing is lost, whenever the upload comes.
TEST(LiveBoard, AnUploadAtAnyOperationIsKept) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ScratchDir reference;
    write_small_board(reference);
    FaultyRun whole = run_faulty(program.run, reference.path(), program.input, {});
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::string new_dir1 = reference.read("DIR1");
    int done_again = 0;
    for (std::int64_t n = 1; n <= whole.operations; ++n) {
      SCOPED_TRACE("upload at operation " + std::to_string(n));
      ScratchDir board;
      write_small_board(board);
      const std::string dir1 = board.at("DIR1");
      FaultyRun run = run_faulty(program.run, board.path(), program.input, {},
                                 [n, dir1](std::int64_t at, const std::string&) {
                                   if (at == n) upload(dir1, kUpload);
                                 });
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(board.read("DIR1"), new_dir1 + kUpload + "\r\n");
      EXPECT_EQ(board.read("PCB/DIR2"), reference.read("PCB/DIR2"));
      EXPECT_FALSE(board.exists("tempfile.$$$"));
      EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
      if (run.operations > whole.operations) ++done_again;
      if (HasFailure()) break;
    }
    EXPECT_GT(done_again, 0) << "no upload made the run do DIR1 again";
    std::printf("%s: %lld uploads, %d of them made DIR1 be done again\n", program.name,
                static_cast<long long>(whole.operations), done_again);
  }
}

// A DIR file that changes on every try is left as it is, every upload in it, with a caution; the
// run goes on with the other DIR files and ends with exit status 255.
TEST(LiveBoard, ADirFileThatKeepsChangingIsLeftWithACaution) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ScratchDir reference;
    write_small_board(reference);
    ASSERT_EQ(run_faulty(program.run, reference.path(), program.input, {}).status, 0);
    ScratchDir board;
    write_small_board(board);
    const std::string old_dir1 = board.read("DIR1");
    const std::string dir1 = board.at("DIR1");
    // Each time a new content is flushed to disk, one more upload lands in DIR1.
    FaultyRun run = run_faulty(program.run, board.path(), program.input, {},
                               [dir1](std::int64_t, const std::string& operation) {
                                 if (operation == "sync ") upload(dir1, kUpload);
                               });
    EXPECT_EQ(run.status, 255) << run.output;
    EXPECT_NE(
        without_line_ends(run.output).find("Caution:  DIR file DIR1 kept changing while it was"),
        std::string::npos)
        << run.output;
    const std::string now = board.read("DIR1");
    EXPECT_TRUE(now.starts_with(old_dir1)) << now;
    EXPECT_GE(now.size(), old_dir1.size() + 3 * (kUpload.size() + 2)) << "uploads lost";
    EXPECT_EQ(board.read("PCB/DIR2"), reference.read("PCB/DIR2")) << "the next DIR file is done";
    EXPECT_FALSE(board.exists("tempfile.$$$"));
    EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
  }
}

// ---- Links, FIFOs, devices, hard links

// A DIR file that is a symbolic link, relative or absolute: the file it names gets the new content
// and the link stays as it was.
TEST(LiveBoard, DirFilesThatAreLinksStayLinks) {
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    ScratchDir reference;
    write_small_board(reference);
    ASSERT_EQ((program == std::string("pixtal") ? pixtal(reference) : pix_off(reference)).status,
              0);
    ScratchDir board;
    write_small_board(board);
    fs::create_directories(board.at("REAL"));
    fs::rename(board.at("DIR1"), board.at("REAL/DIR1.TXT"));
    fs::create_symlink("REAL/DIR1.TXT", board.at("DIR1"));
    fs::rename(board.at("PCB/DIR2"), board.at("REAL/DIR2.TXT"));
    fs::create_symlink(board.at("REAL/DIR2.TXT"), board.at("PCB/DIR2"));
    RunResult result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(fs::is_symlink(board.at("DIR1")));
    EXPECT_EQ(fs::read_symlink(board.at("DIR1")), "REAL/DIR1.TXT");
    EXPECT_TRUE(fs::is_symlink(board.at("PCB/DIR2")));
    EXPECT_EQ(fs::read_symlink(board.at("PCB/DIR2")), board.at("REAL/DIR2.TXT"));
    EXPECT_EQ(board.read("REAL/DIR1.TXT"), reference.read("DIR1"));
    EXPECT_EQ(board.read("REAL/DIR2.TXT"), reference.read("PCB/DIR2"));
    EXPECT_FALSE(board.exists("tempfile.$$$"));
    EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
  }
}

// A tempfile.$$$ that is a link, even one to nothing, stops pix-off as the file itself would.
TEST(LiveBoard, AWorkFileThatIsALinkStopsPixOff) {
  for (const char* target : {"DIR1", "NOWHERE"}) {
    SCOPED_TRACE(target);
    ScratchDir board;
    write_small_board(board);
    fs::create_symlink(target, board.at("tempfile.$$$"));
    const auto before = snapshot(board.path());
    RunResult result = pix_off(board);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("ERROR: tempfile.$$$ already exists."), std::string::npos);
    EXPECT_EQ(snapshot(board.path()), before);
  }
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Anything but an ordinary file named as a DIR file (a FIFO, a device) stops the run before any
// DIR file changes, and nothing waits on a FIFO: pix-off names it in a fault; pixtal's check of
// the list, which sees only ordinary files, says it does not exist.
TEST(LiveBoard, AFifoOrADeviceAsDirFileStopsTheRunBeforeAnythingChanges) {
  for (const char* program : {"pixtal", "pix-off"}) {
    for (const char* kind : {"fifo", "/dev/zero", "/dev/null"}) {
      SCOPED_TRACE(std::string(program) + ", " + kind);
      ScratchDir board;
      write_small_board(board);
      std::string name = kind;
      if (name == "fifo") {
        name = "FIFO";
        ASSERT_EQ(mkfifo(board.at("FIFO").c_str(), 0644), 0);
      }
      testing_support::write_configuration(board, 1, {"PICS"}, {"DIR1", name, "PCB/DIR2"});
      const auto before = snapshot(board.path());
      RunResult result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
      if (program == std::string("pixtal")) {
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(without_line_ends(result.output)
                      .find("ERROR: You specified the PCB DIR file " + upper(name)),
                  std::string::npos)
            << result.output;
      } else {
        EXPECT_EQ(result.status, 255) << result.output;
        EXPECT_NE(without_line_ends(result.output)
                      .find("pix-off: cannot rewrite " + upper(name) + ": not an ordinary file"),
                  std::string::npos)
            << result.output;
      }
      EXPECT_EQ(snapshot(board.path()), before);
    }
  }
}

}  // namespace

namespace {

// Two names of one DIR file (a hard link): the rewrite puts a new file under the listed name; the
// other name keeps the old content (the README says so).
TEST(LiveBoard, AHardLinkKeepsTheOldContentUnderItsOtherName) {
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    ScratchDir reference;
    write_small_board(reference);
    ASSERT_EQ((program == std::string("pixtal") ? pixtal(reference) : pix_off(reference)).status,
              0);
    ScratchDir board;
    write_small_board(board);
    const std::string old_dir1 = board.read("DIR1");
    fs::create_hard_link(board.at("DIR1"), board.at("DIR1.OLD"));
    RunResult result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(board.read("DIR1"), reference.read("DIR1"));
    EXPECT_EQ(board.read("DIR1.OLD"), old_dir1);
  }
}

// pix-off given the first configuration file by mistake: its lines are no DIR files, and the run
// stops on the first that is not one before any file is touched.
TEST(LiveBoard, PixOffGivenTheWrongListTouchesNothing) {
  ScratchDir board;
  write_small_board(board);
  const auto before = snapshot(board.path());
  RunResult result = pix_off(board, "PIXTAL.CFG");
  EXPECT_EQ(result.status, 1) << result.output;
  // Line 1 names PIXTALO.CFG, an ordinary file; line 2 is the report title.
  EXPECT_NE(without_line_ends(result.output).find("ERROR: PIXTAL.CFG, line 2, names the DIR file "),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Renaming"), std::string::npos) << result.output;
  EXPECT_EQ(snapshot(board.path()), before);
}

// A killed run's temporary files of the safe rewrite (hidden, marked .pixtal-new) go at the start
// of the next run, in the board's folder and the DIR files' folders; other hidden files stay.
TEST(LiveBoard, TheNextRunRemovesTheTemporariesAKilledRunLeft) {
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    ScratchDir reference;
    write_small_board(reference);
    ASSERT_EQ((program == std::string("pixtal") ? pixtal(reference) : pix_off(reference)).status,
              0);
    ScratchDir board;
    write_small_board(board);
    board.write(".DIR1.pixtal-new", "half a new DIR1");
    board.write(".PIXTAL.pixtal-new", "half a report");
    board.write(".tempfile.$$$.pixtal-new", "half a copy");
    board.write("PCB/.DIR2.pixtal-new", "half a new DIR2");
    board.write("PCB/.OLDDIR.pixtal-new", "of a DIR file no longer listed");
    board.write("PCB/.DIR2.swp", "the sysop's editor");
    board.write(".pixtal-new", "a name with nothing before the mark");
    RunResult result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>{".pixtal-new"});
    EXPECT_EQ(board.read("PCB/.DIR2.swp"), "the sysop's editor");
    EXPECT_EQ(board.read("DIR1"), reference.read("DIR1"));
    EXPECT_EQ(board.read("PCB/DIR2"), reference.read("PCB/DIR2"));
  }
}

// One Ctrl-Z on line 3 of a 14-line DIR file: both programs do the lines before it as they do
// them without it, and keep every byte from it on.
TEST(LiveBoard, TextAfterACtrlZIsKept) {
  std::vector<std::string> tail;
  for (int k = 4; k <= 14; ++k)
    tail.push_back(dir_entry("UP" + std::to_string(k) + ".ZIP", 100, "05-01-93", "a caller's"));
  const std::string after = "\x1a" + crlf_lines(tail);
  const std::string head = crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset"),
                                       kTagIndent + "| [320x200x16]"}) +
                           "Line three";
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    auto run_program = [program](const ScratchDir& board) {
      return program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    };
    ScratchDir reference;
    write_small_board(reference);
    reference.write("DIR1", head + "\r\n");
    ASSERT_EQ(run_program(reference).status, 0);
    ScratchDir board;
    write_small_board(board);
    board.write("DIR1", head + after);
    RunResult result = run_program(board);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(reference.read("DIR1"), head + "\r\n") << "the lines are not done";
    EXPECT_EQ(board.read("DIR1"), reference.read("DIR1") + after);
  }
}

// A full disk, or any failure, while the reports are written leaves the last run's reports whole.
TEST(LiveBoard, AFailureWhileTheReportsAreWrittenKeepsTheLastOnes) {
  ScratchDir reference;
  write_small_board(reference);
  FaultyRun whole = run_faulty(pixtal_run, reference.path(), "", {});
  ASSERT_EQ(whole.status, 0) << whole.output;
  const std::string new_plain = reference.read("PIXTAL");
  const std::string new_colour = reference.read("PIXTALG");
  int failed = 0;
  for (std::int64_t n = 1; n <= whole.operations; ++n) {
    ScratchDir board;
    write_small_board(board);
    board.write("PIXTAL", "last run's plain report\r\n");
    board.write("PIXTALG", "last run's colour report\r\n");
    FaultyRun run = run_faulty(pixtal_run, board.path(), "",
                               {testing_support::Injection::Kind::fail, n, ENOSPC});
    if (run.status != 255) continue;
    ++failed;
    SCOPED_TRACE(run.faulted);
    const std::string plain = board.read("PIXTAL");
    const std::string colour = board.read("PIXTALG");
    EXPECT_TRUE(plain == "last run's plain report\r\n" || plain == new_plain);
    EXPECT_TRUE(colour == "last run's colour report\r\n" || colour == new_colour);
    EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
    if (HasFailure()) break;
  }
  EXPECT_GT(failed, 0);
}

}  // namespace

namespace {

// A caller's line longer than a reader holds (here 300,000 bytes, one without a line end at the
// end of the file too): both programs keep it byte for byte and do every other line as usual.
TEST(LiveBoard, ALineTooLongToHoldPassesThroughUnchanged) {
  const std::string garbage(300000, 'g');
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    auto run_program = [program](const ScratchDir& board) {
      return program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    };
    ScratchDir reference;
    write_small_board(reference);
    const std::string dir1 = reference.read("DIR1");
    ASSERT_EQ(run_program(reference).status, 0);
    ScratchDir board;
    write_small_board(board);
    board.write("DIR1", " " + garbage + "|\r\n" + dir1 + garbage);
    RunResult result = run_program(board);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(board.read("DIR1"),
              " " + garbage + "|\r\n" + reference.read("DIR1") + garbage + "\r\n");
  }
}

}  // namespace

namespace {

// A second run started at any one operation of a first: until the first holds the board the
// second runs whole (and the first then works on what it left), after that it stops at once as
// busy, touching nothing. The first always ends normally, and the DIR files are what the two runs
// one after the other, or the first alone, leave.
TEST(LiveBoard, ASecondRunAtAnyOperationOfAFirstLosesNothing) {
  struct Pair {
    Program first;
    const char* second;
  };
  const Pair pairs[] = {
      {kPrograms[0], "pix-off"}, {kPrograms[1], "pixtal"}, {kPrograms[1], "pix-off"}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::string(pair.first.name) + ", then " + pair.second);
    const auto allowed = outcomes({pair.first.name, pair.second});
    ScratchDir reference;
    write_small_board(reference);
    FaultyRun whole = run_faulty(pair.first.run, reference.path(), pair.first.input, {});
    ASSERT_EQ(whole.status, 0) << whole.output;
    std::map<int, int> statuses;
    for (std::int64_t n = 1; n <= whole.operations; ++n) {
      SCOPED_TRACE("second run at operation " + std::to_string(n));
      ScratchDir board, io;
      write_small_board(board);
      io.write("input", "yy");
      const std::string second = executable(pair.second);
      const std::string argument =
          pair.second == std::string("pixtal") ? "PIXTAL.CFG" : "PIXTALO.CFG";
      const std::string folder = board.path(), input = io.at("input"), output = io.at("second"),
                        status_file = io.at("status");
      FaultyRun run = run_faulty(
          pair.first.run, board.path(), pair.first.input, {},
          [=](std::int64_t at, const std::string&) {
            if (at != n) return;
            pid_t pid = start(second, argument, folder, input, output);
            int status = pid > 0
                             ? testing_support::wait_until(pid, std::chrono::steady_clock::now() +
                                                                    testing_support::kRunLimit)
                             : -1;
            int fd = open(status_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::string text = std::to_string(status);
            if (fd < 0 || write(fd, text.data(), text.size()) < 0) _exit(123);
            close(fd);
          });
      ASSERT_EQ(run.status, 0) << run.output;
      ASSERT_TRUE(io.exists("status"));
      const int status = std::stoi(io.read("status"));
      ++statuses[status];
      const std::string second_output = io.read("second");
      ASSERT_TRUE(status == 0 || status == 1) << status << "\n" << second_output;
      if (status == 1) {
        EXPECT_NE(without_line_ends(second_output)
                      .find("is busy: another run of pixtal or pix-off holds it"),
                  std::string::npos)
            << second_output;
      }
      EXPECT_TRUE(allowed.count({board.read("DIR1"), board.read("PCB/DIR2")}))
          << "the DIR files are no outcome of the runs one after the other";
      EXPECT_FALSE(board.exists("tempfile.$$$"));
      EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
      if (HasFailure()) break;
    }
    EXPECT_GT(statuses[0], 0) << "the second run never came before the lock";
    EXPECT_GT(statuses[1], 0) << "the second run never found the board busy";
    std::printf("%s, then %s: %d second runs whole, %d busy\n", pair.first.name, pair.second,
                statuses[0], statuses[1]);
  }
}

}  // namespace

namespace {

// A DIR file of mode 0444: both programs refuse it, named, before any DIR file changes, and it
// stays read-only. (Root may write it; the AsNobody tests show the same as root.)
TEST(LiveBoard, AReadOnlyDirFileIsRefusedBeforeAnythingChanges) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write a read-only file: see AsNobody";
  for (const char* program : {"pixtal", "pix-off"}) {
    SCOPED_TRACE(program);
    ScratchDir board;
    write_small_board(board);
    // A stale tag: both programs would change the file.
    board.write("PCB/DIR2", crlf_lines({dir_entry("LAKE.GIF", 1500, "05-01-93", "The lake again"),
                                        kTagIndent + "| [320x200x16]"}));
    fs::permissions(board.at("PCB/DIR2"), fs::perms(0444));
    const auto before = snapshot(board.path());
    RunResult result = program == std::string("pixtal") ? pixtal(board) : pix_off(board);
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_NE(
        without_line_ends(result.output)
            .find(std::string(program) + ": cannot rewrite PCB/DIR2: " + std::strerror(EACCES)),
        std::string::npos)
        << result.output;
    // The refusal comes after the scan: pixtal's picture table stays, as at any fault, until the
    // next run deletes it; no DIR file or list is touched.
    auto after = snapshot(board.path());
    after.erase("PIXTAL.$$2");
    EXPECT_EQ(after, before);
    if (program == std::string("pixtal")) {
      // The check gives the run's answer: exit status 2, the run's fault line last.
      RunResult check =
          testing_support::run(executable("pixtal"), {"--check", "PIXTAL.CFG"}, board.path());
      EXPECT_EQ(check.status, 2) << check.output;
      EXPECT_TRUE(
          check.output.ends_with("The run would stop here:\npixtal: cannot rewrite "
                                 "PCB/DIR2: " +
                                 std::string(std::strerror(EACCES)) + "\n"))
          << check.output;
      after = snapshot(board.path());
      after.erase("PIXTAL.$$2");
      EXPECT_EQ(after, before);
    }
    fs::permissions(board.at("PCB/DIR2"), fs::perms(0644));
  }
}

}  // namespace

namespace {

// ---- The instants of a DIR file's commit

// Every operation of a run, as "<primitive> <path>": the run is in a child, which writes them
// to a file outside the board.
std::vector<std::string> operations_of(const Program& program, const ScratchDir& board) {
  ScratchDir log;
  const int fd =
      ::open(log.at("operations").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  FaultyRun run = run_faulty(program.run, board.path(), program.input, {},
                             [fd](std::int64_t, const std::string& operation) {
                               const std::string line = operation + "\n";
                               if (::write(fd, line.data(), line.size()) < 0) _exit(125);
                             });
  ::close(fd);
  EXPECT_EQ(run.status, 0) << run.output;
  return testing_support::text_lines(log.read("operations"));
}

// The operations of DIR1's commit: from the opening of its temporary file to the sync of its
// folder after the swap (numbers from 1).
std::pair<std::int64_t, std::int64_t> commit_of_dir1(const std::vector<std::string>& operations) {
  std::int64_t first = 0;
  std::int64_t last = 0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const std::string& operation = operations[i];
    if (first == 0 && operation.starts_with("open ") && operation.ends_with(".DIR1.pixtal-new"))
      first = static_cast<std::int64_t>(i) + 1;
    if (first != 0 && last == 0 && operation.starts_with("sync_folder "))
      last = static_cast<std::int64_t>(i) + 1;
  }
  return {first, last};
}

// Saves `content` over `path` as an editor does: a new file renamed over the name.
void save_over(const std::string& path, const std::string& content) {
  const std::string saved = path + ".saved";
  testing_support::write_file(saved, content);
  if (::rename(saved.c_str(), path.c_str()) != 0) ADD_FAILURE() << "cannot save over " << path;
}

const std::string kSecondUpload =
    dir_entry("SECOND.ZIP", 1234, "05-03-93", "Uploaded a moment later");

// Two uploads at any two operations of DIR1's commit (the same one twice included): both are in
// DIR1 after the run, in their order, tagged as a run over them tags them, and the run ends
// normally; nothing is lost at any instant.
void two_uploads_at_any_two_operations_of_the_commit(const Program& program) {
  {
    ScratchDir reference;
    write_small_board(reference);
    const auto [first, last] = commit_of_dir1(operations_of(program, reference));
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    const std::string new_dir1 = reference.read("DIR1");
    int pairs = 0;
    for (std::int64_t one = first; one <= last; ++one) {
      for (std::int64_t two = one; two <= last; ++two) {
        SCOPED_TRACE("uploads at operations " + std::to_string(one) + " and " +
                     std::to_string(two));
        ScratchDir board;
        write_small_board(board);
        const std::string dir1 = board.at("DIR1");
        FaultyRun run = run_faulty(program.run, board.path(), program.input, {},
                                   [&](std::int64_t at, const std::string&) {
                                     if (at == one) upload(dir1, kUpload);
                                     if (at == two) upload(dir1, kSecondUpload);
                                   });
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(board.read("DIR1"), new_dir1 + kUpload + "\r\n" + kSecondUpload + "\r\n");
        EXPECT_EQ(board.read("PCB/DIR2"), reference.read("PCB/DIR2"));
        EXPECT_FALSE(board.exists("tempfile.$$$"));
        EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
        ++pairs;
        if (::testing::Test::HasFailure()) return;
      }
    }
    std::printf("%s: %d pairs of uploads in DIR1's commit (operations %lld to %lld)\n",
                program.name, pairs, static_cast<long long>(first), static_cast<long long>(last));
  }
}

TEST(LiveBoard, PixtalKeepsTwoUploadsAtAnyTwoOperationsOfTheCommit) {
  two_uploads_at_any_two_operations_of_the_commit(kPrograms[0]);
}

TEST(LiveBoard, PixOffKeepsTwoUploadsAtAnyTwoOperationsOfTheCommit) {
  two_uploads_at_any_two_operations_of_the_commit(kPrograms[1]);
}

// An editor's save over DIR1 (a new file renamed over its name) at any operation of the run: the
// run ends normally and DIR1 is the save, or what the run makes of the save; never the run's
// new content of the file the save replaced.
TEST(LiveBoard, AnEditorsSaveAtAnyOperationIsKept) {
  const std::string edited =
      crlf_lines({"Pictures, edited", dir_entry("LAKE.GIF", 1500, "05-01-93", "A lake, edited")});
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ScratchDir reference;
    write_small_board(reference);
    FaultyRun whole = run_faulty(program.run, reference.path(), program.input, {});
    ASSERT_EQ(whole.status, 0) << whole.output;
    ScratchDir edited_board;
    write_small_board(edited_board);
    edited_board.write("DIR1", edited);
    ASSERT_EQ(run_faulty(program.run, edited_board.path(), program.input, {}).status, 0);
    const std::string edited_done = edited_board.read("DIR1");
    for (std::int64_t n = 1; n <= whole.operations; ++n) {
      SCOPED_TRACE("saved at operation " + std::to_string(n));
      ScratchDir board;
      write_small_board(board);
      const std::string dir1 = board.at("DIR1");
      FaultyRun run = run_faulty(program.run, board.path(), program.input, {},
                                 [&](std::int64_t at, const std::string&) {
                                   if (at == n) save_over(dir1, edited);
                                 });
      ASSERT_EQ(run.status, 0) << run.output;
      const std::string now = board.read("DIR1");
      EXPECT_TRUE(now == edited || now == edited_done) << now;
      EXPECT_FALSE(board.exists("tempfile.$$$"));
      EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
      if (HasFailure()) return;
    }
  }
}

// DIR1 moved aside and a FIFO put in its place at any operation of the run: the run ends (no open
// waits on the FIFO), with exit status 0 when DIR1 was done before, else a line naming DIR1 and
// an exit status other than 0; the moved file keeps its bytes and the FIFO stays a FIFO.
TEST(LiveBoard, AFifoSwappedInForADirFileAtAnyOperationStopsNothingForEver) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    ScratchDir reference;
    write_small_board(reference);
    const std::string old_dir1 = reference.read("DIR1");
    FaultyRun whole = run_faulty(program.run, reference.path(), program.input, {});
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::string new_dir1 = reference.read("DIR1");
    std::map<int, int> statuses;
    for (std::int64_t n = 1; n <= whole.operations; ++n) {
      SCOPED_TRACE("swapped at operation " + std::to_string(n));
      ScratchDir board;
      write_small_board(board);
      const std::string dir1 = board.at("DIR1");
      const std::string aside = board.at("DIR1.OLD");
      bool swapped = false;
      FaultyRun run = run_faulty(
          program.run, board.path(), program.input, {}, [&](std::int64_t at, const std::string&) {
            if (at != n) return;
            swapped = ::rename(dir1.c_str(), aside.c_str()) == 0 && mkfifo(dir1.c_str(), 0644) == 0;
          });
      ASSERT_TRUE(run.status >= 0) << "the run did not end";
      ++statuses[run.status];
      struct stat st;
      ASSERT_EQ(lstat(dir1.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "DIR1 is no longer the FIFO";
      const std::string moved = board.read("DIR1.OLD");
      EXPECT_TRUE(moved == old_dir1 || moved == new_dir1) << moved;
      if (run.status != 0) {
        EXPECT_NE(without_line_ends(run.output).find("DIR1"), std::string::npos) << run.output;
      } else {
        EXPECT_EQ(moved, new_dir1) << "DIR1 not done, and not said";
      }
      EXPECT_EQ(rewrite_temporaries(board.path()), std::vector<std::string>());
      if (HasFailure()) return;
    }
    for (const auto& [status, count] : statuses)
      std::printf("%s: %d swaps end with exit status %d\n", program.name, count, status);
  }
}

}  // namespace
