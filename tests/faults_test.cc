// pixtal and pix-off under real faults, run as the real executables in scratch boards: a smoke test
// of each killed at a few moments (every file operation is covered by fault_injection_test.cc),
// a full disk and files they cannot use (extras that need root, skipped with a message elsewhere).
// After each, every DIR file is its old or its new complete content (or, for pix-off, recoverable
// from tempfile.$$$), and a fault is one line that names the file and the cause, exit status 255.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/gif_files.h"
#include "tests/support/picture_board.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BoardFiles;
using testing_support::crlf_lines;
using testing_support::executable;
using testing_support::gif_bytes;
using testing_support::packed_for_colours;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::without_line_ends;
using testing_support::write_board;
using testing_support::write_file;

const std::string kResolutionLine = std::string(31, ' ') + "| [640x480x256]";

// A DIR file of `lines` lines listing PIC1 to PIC60 (PIC1 to PIC50 are on the board), with
// continuation lines, headers and, with `tagged`, resolution lines as pixtal leaves them at
// column 34. `number` makes the files of one board differ.
std::string dir_file(int number, int lines, bool tagged = false) {
  std::vector<std::string> text = {"@X0FPictures of area " + std::to_string(number), ""};
  for (int n = 1; static_cast<int>(text.size()) < lines; ++n) {
    std::string entry = "PIC" + std::to_string((n + number) % 60 + 1) + ".GIF";
    entry.resize(12, ' ');
    text.push_back(entry + "  123456  05-26-90  Picture " + std::to_string(number) + "/" +
                   std::to_string(n));
    if (n % 2 == 0) text.push_back(std::string(31, ' ') + "| second line   ");
    if (n % 3 == 0) text.push_back(std::string(31, ' ') + "| a third line, longer than that");
    if (tagged && n % 2 == 1) text.push_back(kResolutionLine);
    if (n % 50 == 0) text.push_back("Header " + std::to_string(n));
  }
  text.resize(static_cast<std::size_t>(lines));
  return crlf_lines(text);
}

std::string dir_name(int k) {
  return "DIR" + std::to_string(k);
}

// A board: the two configuration files, the folders of `gif_dirs` (PIC1 to PIC50 in
// the first) and DIR1 to DIRn with the given contents.
BoardFiles board_of(const std::vector<std::string>& dir_files,
                    const std::vector<std::string>& gif_dirs = {"PICS"},
                    const std::string& report_selection = "0") {
  BoardFiles board{testing_support::configuration_lines(report_selection, gif_dirs, "Pictures"),
                   {},
                   gif_dirs,
                   {}};
  for (std::size_t k = 1; k <= dir_files.size(); ++k) {
    board.dir_list.push_back(dir_name(static_cast<int>(k)));
    board.files.emplace_back(board.dir_list.back(), dir_files[k - 1]);
  }
  for (int n = 1; n <= 50; ++n) {
    board.files.emplace_back(
        gif_dirs.front() + "/PIC" + std::to_string(n) + ".GIF",
        gif_bytes(static_cast<std::uint16_t>(600 + n), 480, packed_for_colours(256)));
  }
  return board;
}

std::vector<std::string> read_dir_files(const std::string& folder, std::size_t count) {
  std::vector<std::string> contents;
  for (std::size_t k = 1; k <= count; ++k) {
    std::string path = folder + "/" + dir_name(static_cast<int>(k));
    contents.push_back(fs::exists(path) ? read_file(path) : std::string("(missing)"));
  }
  return contents;
}

// The other files a pixtal run leaves: the report files (their "Created" line without its date and
// time), the two lists and the work files, each "(absent)" when it is not there.
std::map<std::string, std::string> run_outputs(const std::string& folder) {
  std::map<std::string, std::string> outputs;
  for (const char* name : {"PIXTAL", "PIXTALG", "PIXTAL.BAD", "PIXTAL.DUP", "PIXTAL.$$1",
                           "PIXTAL.$$2", "PIXTAL.$$3"}) {
    std::string path = folder + "/" + name;
    std::string text = fs::exists(path) ? read_file(path) : std::string("(absent)");
    std::size_t created = text.find("Created ");
    if (created != std::string::npos) {
      std::size_t end = text.find('\r', created);
      text.replace(created, end - created, "Created (date and time)");
    }
    outputs[name] = text;
  }
  return outputs;
}

// Starts a program in the folder with standard input from `input_file` (or /dev/null) and the
// output to /dev/null; -1 when fork() fails.
pid_t start(const std::string& program, const std::string& argument, const std::string& folder,
            const std::string& input_file = "/dev/null") {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (!freopen(input_file.c_str(), "r", stdin) || !freopen("/dev/null", "w", stdout) ||
        !freopen("/dev/null", "w", stderr))
      _exit(126);
    execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

RunResult pixtal(const std::string& folder, const std::string& config = "PIXTAL.CFG") {
  return testing_support::run(executable("pixtal"), {config}, folder, {}, {"TZ=UTC"});
}

RunResult pix_off(const std::string& folder, const std::string& config = "PIXTALO.CFG") {
  return testing_support::run(executable("pix-off"), {config}, folder, "yy");
}

// The lines of a transcript that report a fault: "<program>: ...".
std::vector<std::string> fault_lines(const std::string& output, const std::string& program) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = std::min(output.find('\n', start), output.size());
    std::string line = output.substr(start, end - start);
    if (line.starts_with(program + ": ")) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The hidden temporary files of DIR file rewrites in the folder: "." + DIR file name + ".rewrite".
// A kill during a rewrite leaves one behind (an incomplete copy, never read); the next rewrite of
// that DIR file replaces it.
std::vector<std::string> temporary_files(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(".")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The temporary file of a DIR file's or a report's safe rewrite.
bool is_rewrite_temporary(const std::string& name) {
  return (name.starts_with(".DIR") || name.starts_with(".PIXTAL")) && name.ends_with(".pixtal-new");
}

// The longest of three uninterrupted runs, and the DIR files one leaves.
struct ReferenceRun {
  std::chrono::nanoseconds time{};
  std::vector<std::string> dir_files;
  std::map<std::string, std::string> outputs;
};

template <typename Prepare>
ReferenceRun reference_run(const Prepare& prepare, const std::string& program,
                           const std::string& argument, std::size_t dir_count) {
  ReferenceRun reference;
  for (int run = 0; run < 3; ++run) {
    testing_support::ScratchDir dir;
    prepare(dir.path());
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = start(program, argument, dir.path(), dir.path() + "/ANSWERS");
    EXPECT_GT(pid, 0) << "fork failed";
    int status = testing_support::wait_for_run(pid);
    reference.time = std::max<std::chrono::nanoseconds>(reference.time,
                                                        std::chrono::steady_clock::now() - begin);
    EXPECT_EQ(status, 0);
    reference.dir_files = read_dir_files(dir.path(), dir_count);
    reference.outputs = run_outputs(dir.path());
  }
  return reference;
}

constexpr int kKills = 6;
constexpr std::size_t kDirFiles = 4;

// The moment of kill k: spread over one and a half runs, so the last ones come after its end even
// on a busy machine.
std::chrono::nanoseconds kill_moment(const ReferenceRun& reference, int k) {
  return reference.time * (k + 1) * 3 / (kKills * 2);
}

TEST(PixtalKill, EveryDirFileIsOldOrNewAndTheNextRunCompletesTheBoard) {
  std::vector<std::string> original;
  for (std::size_t k = 1; k <= kDirFiles; ++k) original.push_back(dir_file(int(k), 12000));
  auto prepare = [&](const std::string& folder) {
    write_board(folder, board_of(original, {"PICS"}, "1"));
    write_file(folder + "/ANSWERS", "");
  };
  const ReferenceRun reference =
      reference_run(prepare, executable("pixtal"), "PIXTAL.CFG", kDirFiles);
  for (std::size_t k = 0; k < kDirFiles; ++k) ASSERT_NE(reference.dir_files[k], original[k]);
  ASSERT_NE(reference.outputs.at("PIXTALG"), "(absent)");

  std::map<std::size_t, int> new_files_seen;  // how many DIR files were new at a kill
  int during_rewrite = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    testing_support::ScratchDir dir;
    prepare(dir.path());
    pid_t pid = start(executable("pixtal"), "PIXTAL.CFG", dir.path());
    ASSERT_GT(pid, 0) << "fork failed";
    std::this_thread::sleep_for(kill_moment(reference, k));
    kill(pid, SIGKILL);
    testing_support::wait_for_run(pid);

    std::vector<std::string> now = read_dir_files(dir.path(), kDirFiles);
    std::size_t new_files = 0;
    for (std::size_t f = 0; f < kDirFiles; ++f) {
      ASSERT_TRUE(now[f] == original[f] || now[f] == reference.dir_files[f])
          << dir_name(int(f + 1)) << " is neither old nor new";
      if (now[f] == reference.dir_files[f]) ++new_files;
    }
    ++new_files_seen[new_files];
    const std::vector<std::string> left = temporary_files(dir.path());
    for (const std::string& name : left) EXPECT_TRUE(is_rewrite_temporary(name)) << name;
    if (!left.empty()) ++during_rewrite;

    RunResult next = pixtal(dir.path());
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(read_dir_files(dir.path(), kDirFiles), reference.dir_files)
        << "the next run does not give what an uninterrupted run gives";
    EXPECT_EQ(run_outputs(dir.path()), reference.outputs) << "reports, lists or work files differ";
    EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>())
        << "the next run left a temporary file";
  }
  // Where the kills land depends on the machine's load: every moment is covered by the stopped
  // runs of fault_injection_test.cc, so nothing is required of the moments here.
  std::string outcomes;
  for (const auto& [files, kills] : new_files_seen)
    outcomes += std::to_string(kills) + " kills with " + std::to_string(files) + " new; ";
  RecordProperty("outcomes", outcomes + std::to_string(during_rewrite) + " during a rewrite");
  std::printf("pixtal kills: %s%d during a rewrite (run %lld ms)\n", outcomes.c_str(),
              during_rewrite,
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(reference.time).count()));
}

TEST(PixOffKill, EveryDirFileIsOldOrNewAndAWorkFileLeftMakesTheNextRunWait) {
  std::vector<std::string> original;
  for (std::size_t k = 1; k <= kDirFiles; ++k) original.push_back(dir_file(int(k), 12000, true));
  auto prepare = [&](const std::string& folder) {
    write_board(folder, board_of(original));
    write_file(folder + "/ANSWERS", "yy");
  };
  const ReferenceRun reference =
      reference_run(prepare, executable("pix-off"), "PIXTALO.CFG", kDirFiles);
  for (std::size_t k = 0; k < kDirFiles; ++k) ASSERT_NE(reference.dir_files[k], original[k]);

  int all_old_or_new = 0, in_work_file = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    testing_support::ScratchDir dir;
    prepare(dir.path());
    pid_t pid = start(executable("pix-off"), "PIXTALO.CFG", dir.path(), dir.at("ANSWERS"));
    ASSERT_GT(pid, 0) << "fork failed";
    std::this_thread::sleep_for(kill_moment(reference, k));
    kill(pid, SIGKILL);
    testing_support::wait_for_run(pid);

    std::vector<std::string> now = read_dir_files(dir.path(), kDirFiles);
    const bool work_file = dir.exists("tempfile.$$$");
    // Every DIR file is old or new; with the work file there, it is one DIR file's whole previous
    // content.
    const std::string saved = work_file ? dir.read("tempfile.$$$") : std::string();
    std::size_t moved = kDirFiles;
    for (std::size_t f = 0; work_file && f < kDirFiles; ++f)
      if (saved == original[f]) moved = f;
    if (work_file) {
      ASSERT_LT(moved, kDirFiles) << "the work file is no DIR file's previous content";
    }
    for (std::size_t f = 0; f < kDirFiles; ++f) {
      ASSERT_TRUE(now[f] == original[f] || now[f] == reference.dir_files[f])
          << dir_name(int(f + 1)) << " is neither old nor new";
    }
    if (!work_file) {
      ++all_old_or_new;
    } else {
      ++in_work_file;
      RunResult refused = pix_off(dir.path());
      EXPECT_EQ(refused.status, 1);
      EXPECT_NE(refused.output.find("ERROR: tempfile.$$$ already exists."), std::string::npos);
      EXPECT_EQ(read_dir_files(dir.path(), kDirFiles), now) << "the refused run touched a file";
      EXPECT_EQ(dir.read("tempfile.$$$"), saved);
      // What the sysop is told to do: put it back over the DIR file it came from.
      fs::rename(dir.at("tempfile.$$$"), dir.at(dir_name(int(moved + 1))));
    }

    RunResult next = pix_off(dir.path());
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(read_dir_files(dir.path(), kDirFiles), reference.dir_files);
    EXPECT_FALSE(dir.exists("tempfile.$$$"));
  }
  RecordProperty("outcomes", std::to_string(all_old_or_new) + " all old or new, " +
                                 std::to_string(in_work_file) + " with the work file");
  std::printf("pix-off kills: %d with every DIR file old or new, %d with one in tempfile.$$$\n",
              all_old_or_new, in_work_file);
}

// The fault of a run: exactly one fault line, and the whole message in the transcript.
void expect_one_fault(const RunResult& result, const std::string& program,
                      const std::string& message) {
  EXPECT_EQ(result.status, 255) << result.output;
  EXPECT_EQ(fault_lines(result.output, program).size(), 1u) << result.output;
  EXPECT_NE(without_line_ends(result.output).find(without_line_ends(program + ": " + message)),
            std::string::npos)
      << result.output;
}

// A tmpfs of 2 MB mounted in the scratch folder for the test (root rights needed), unmounted in
// TearDown whatever happened. The board lives on it; `leave_free` fills it up to a given space.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_ = scratch_.at("disk");
    fs::create_directories(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=2m") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs for a full disk (" << std::strerror(errno)
                   << "); the test needs root rights";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_ && ::umount2(disk_.c_str(), MNT_DETACH) != 0)
      ADD_FAILURE() << "cannot unmount " << disk_ << ": " << std::strerror(errno);
  }

  std::uint64_t free_bytes() const {
    struct statvfs v;
    if (statvfs(disk_.c_str(), &v) != 0) return 0;
    return static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
  }
  // Fills the disk with a file so that about `bytes` stay free.
  void leave_free(std::uint64_t bytes) {
    std::uint64_t free = free_bytes();
    std::string filler(free > bytes ? free - bytes : 0, 'F');
    int fd = ::open((disk_ + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (std::size_t done = 0; done < filler.size();) {
      ssize_t n = ::write(fd, filler.data() + done, filler.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  // Takes away the filler and what a run left, and puts the DIR files back.
  void reset(const std::vector<std::string>& dir_files) {
    for (const auto& entry : fs::directory_iterator(disk_)) {
      std::string name = entry.path().filename().string();
      if (name == "FILLER" || name.starts_with("PIXTAL.$$") || name == "PIXTAL" ||
          name == "PIXTALG" || name == "tempfile.$$$" || name.starts_with("."))
        fs::remove(entry.path());
    }
    for (std::size_t k = 1; k <= dir_files.size(); ++k)
      write_file(disk_ + "/" + dir_name(int(k)), dir_files[k - 1]);
  }

  testing_support::ScratchDir scratch_;
  std::string disk_;
  bool mounted_ = false;
};

// The space a run needs, from none to more than enough, in steps.
const std::uint64_t kFreeSpace[] = {0,         4 << 10,   16 << 10,  48 << 10,  96 << 10,
                                    160 << 10, 224 << 10, 288 << 10, 352 << 10, 416 << 10,
                                    480 << 10, 544 << 10, 608 << 10, 736 << 10, 1024 << 10};

bool names_no_space(const RunResult& result) {
  const std::string all = without_line_ends(result.output + result.errors);
  return all.find(std::strerror(ENOSPC)) != std::string::npos ||
         all.find("disk is full") != std::string::npos;
}

TEST_F(FullDisk, PixtalStopsWithTheCauseAndNoDirFileLosesAByte) {
  const std::vector<std::string> original = {dir_file(1, 3000), dir_file(2, 3000)};
  write_board(scratch_.path(), board_of(original));
  ASSERT_EQ(pixtal(scratch_.path()).status, 0);
  const std::vector<std::string> annotated = read_dir_files(scratch_.path(), 2);
  write_board(disk_, board_of(original));

  int stopped = 0, completed = 0;
  std::set<std::string> causes;
  for (std::uint64_t free : kFreeSpace) {
    SCOPED_TRACE(std::to_string(free) + " bytes free");
    reset(original);
    leave_free(free);
    RunResult result = pixtal(disk_);
    std::vector<std::string> now = read_dir_files(disk_, 2);
    for (std::size_t f = 0; f < 2; ++f)
      EXPECT_TRUE(now[f] == original[f] || now[f] == annotated[f]) << dir_name(int(f + 1));
    if (result.status == 255) {
      ++stopped;
      EXPECT_EQ(fault_lines(result.output, "pixtal").size(), 1u) << result.output;
      EXPECT_TRUE(names_no_space(result)) << result.output << result.errors;
      for (const std::string& line : fault_lines(result.output, "pixtal")) causes.insert(line);
    } else {
      ++completed;
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_EQ(now, annotated);
    }
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(completed, 0);
  std::printf("pixtal on a full disk: %d runs stopped, %d completed\n", stopped, completed);
  for (const std::string& cause : causes) std::printf("  %s\n", cause.c_str());
}

TEST_F(FullDisk, PixOffStopsWithTheCauseAndNoDirFileLosesAByte) {
  const std::vector<std::string> original = {dir_file(1, 3000, true), dir_file(2, 3000, true)};
  write_board(scratch_.path(), board_of(original));
  ASSERT_EQ(pix_off(scratch_.path()).status, 0);
  const std::vector<std::string> cleaned = read_dir_files(scratch_.path(), 2);
  write_board(disk_, board_of(original));

  int stopped = 0, completed = 0;
  for (std::uint64_t free : kFreeSpace) {
    SCOPED_TRACE(std::to_string(free) + " bytes free");
    reset(original);
    leave_free(free);
    RunResult result = pix_off(disk_);
    std::vector<std::string> now = read_dir_files(disk_, 2);
    if (result.status == 255) {
      ++stopped;
      EXPECT_EQ(fault_lines(result.output, "pix-off").size(), 1u) << result.output;
      EXPECT_TRUE(names_no_space(result)) << result.output;
      for (std::size_t f = 0; f < 2; ++f)
        EXPECT_TRUE(now[f] == original[f] || now[f] == cleaned[f]) << dir_name(int(f + 1));
      if (fs::exists(disk_ + "/tempfile.$$$")) {
        // Left only once it is a whole copy, and then the fault says so.
        const std::string saved = read_file(disk_ + "/tempfile.$$$");
        const std::size_t moved = saved == original[0] ? 0 : 1;
        EXPECT_EQ(saved, original[moved]) << "the work file is not a whole previous content";
        EXPECT_NE(without_line_ends(result.output)
                      .find("the previous content of " + dir_name(int(moved + 1)) +
                            " is in tempfile.$$$ (mv 'tempfile.$$$' '"),
                  std::string::npos);
      }
    } else {
      ++completed;
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_EQ(now, cleaned);
    }
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(completed, 0);
  std::printf("pix-off on a full disk: %d runs stopped, %d completed\n", stopped, completed);
}

// Files the programs cannot use, on a small board of three DIR files.
struct BadInput {
  const char* what;
  void (*make)(const std::string& folder);
  const char* program;
  int status;
  std::string message;  // the fault's message (status 255) or a line of the output
  bool dir_files_kept;  // every DIR file as it was (else: as a normal run leaves it)
};

std::vector<std::string> small_dir_files() {
  return {dir_file(1, 200, true), dir_file(2, 200, true), dir_file(3, 200, true)};
}

std::string garbage(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes;
  for (std::size_t k = 0; k < size; ++k) bytes += static_cast<char>(random() % 256);
  return bytes;
}

void add_folders(const std::string& folder, int count) {
  std::vector<std::string> config = {"PIXTALO.CFG", "Pictures", "0",    "32",
                                     "Sub",         "IBM",      "ANSI", "PICS"};
  for (int k = 2; k <= count; ++k) {
    config.push_back("MORE" + std::to_string(k));
    fs::create_directories(folder + "/" + config.back());
  }
  write_file(folder + "/PIXTAL.CFG", crlf_lines(config));
}

std::string dir_file_of_lines(int lines) {
  std::string text = dir_file(1, 200, true);
  for (int k = 200; k < lines; ++k) text += "Header line " + std::to_string(k) + "\r\n";
  return text;
}

const BadInput kBadInputs[] = {
    {"a DIR file that is a folder",
     [](const std::string& f) {
       fs::remove(f + "/DIR2");
       fs::create_directories(f + "/DIR2");
     },
     "pixtal", 1, "ERROR: You specified the PCB DIR file DIR2", true},
    {"a DIR file that is a folder, for pix-off",
     [](const std::string& f) {
       fs::remove(f + "/DIR2");
       fs::create_directories(f + "/DIR2");
     },
     "pix-off", 255, "cannot rewrite DIR2: not an ordinary file", true},
    {"a configuration file of binary garbage",
     [](const std::string& f) { write_file(f + "/PIXTAL.CFG", garbage(3000)); }, "pixtal", 1,
     "ERROR: PIXTAL.CFG, line 1, references the second configuration file", true},
    {"a second configuration file of binary garbage, for pix-off",
     [](const std::string& f) { write_file(f + "/PIXTALO.CFG", garbage(3000)); }, "pix-off", 1,
     "ERROR: PIXTALO.CFG, line ", true},
    {"100 folders", [](const std::string& f) { add_folders(f, 100); }, "pixtal", 0,
     "Analyzing GIF directory MORE100:", false},
    {"101 folders", [](const std::string& f) { add_folders(f, 101); }, "pixtal", 0,
     "Analyzing GIF directory MORE101:", false},
    {"101 DIR files",
     [](const std::string& f) {
       std::vector<std::string> names;
       for (int k = 1; k <= 101; ++k) {
         names.push_back(dir_name(k));
         if (k > 3) write_file(f + "/" + names.back(), "");
       }
       write_file(f + "/PIXTALO.CFG", crlf_lines(names));
     },
     "pixtal", 0, "DIR file DIR101 was empty.", false},
    {"a DIR file of 32,767 lines",
     [](const std::string& f) { write_file(f + "/DIR1", dir_file_of_lines(32767)); }, "pixtal", 0,
     "Adding resolutions to DIR1", false},
    {"a DIR file of 32,768 lines",
     [](const std::string& f) { write_file(f + "/DIR1", dir_file_of_lines(32768)); }, "pixtal", 0,
     "Adding resolutions to DIR1", false},
    {"a DIR file with a line of 79 characters",
     [](const std::string& f) {
       write_file(f + "/DIR1", dir_file(1, 40) + std::string(79, 'w') + "\r\n" + dir_file(1, 40));
     },
     "pixtal", 0, "Adding resolutions to DIR1", false},
};

TEST(BadInputs, GiveTheirMessageOrOneFaultLineAndLoseNothing) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchDir dir;
    write_board(dir.path(), board_of(small_dir_files()));
    c.make(dir.path());
    std::vector<std::string> before;
    for (int k = 1; k <= 3; ++k)
      if (fs::is_regular_file(dir.at(dir_name(k)))) before.push_back(dir.read(dir_name(k)));
    RunResult result =
        c.program == std::string("pixtal") ? pixtal(dir.path()) : pix_off(dir.path());
    if (c.status == 255) {
      expect_one_fault(result, c.program, c.message);
    } else {
      EXPECT_EQ(result.status, c.status) << result.output;
      EXPECT_NE(without_line_ends(result.output).find(without_line_ends(c.message)),
                std::string::npos)
          << result.output;
      EXPECT_TRUE(fault_lines(result.output, c.program).empty()) << result.output;
    }
    EXPECT_FALSE(dir.exists("tempfile.$$$"));
    std::vector<std::string> after;
    for (int k = 1; k <= 3; ++k)
      if (fs::is_regular_file(dir.at(dir_name(k)))) after.push_back(dir.read(dir_name(k)));
    if (c.dir_files_kept) {
      EXPECT_EQ(after, before) << "a DIR file changed";
    } else {
      ASSERT_EQ(after.size(), before.size());
      EXPECT_NE(after.front(), before.front()) << "DIR1 was not done";
    }
  }
}

// As root every file opens, so these run the programs as nobody (through setpriv) on a board
// that belongs to nobody, with one DIR file or picture folder closed or belonging to another.
class AsNobody : public ::testing::Test {
 protected:
  void SetUp() override {
    write_board(dir.path(), board_of(small_dir_files(), {"PICS", "LOCKED"}));
    write_file(dir.at("LOCKED/HIDDEN.GIF"), gif_bytes(320, 200, packed_for_colours(16)));
    fs::permissions(dir.path(), fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      fs::permissions(entry.path(), fs::perms::all);
    if (geteuid() != 0) GTEST_SKIP() << "running as nobody needs root rights";
    if (!fs::exists(kSetpriv)) GTEST_SKIP() << "no " << kSetpriv << " to run as nobody";
    give_to(dir.path(), kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      give_to(entry.path().string(), kNobody);
    fs::permissions(dir.at("DIR2"), fs::perms::none);
    if (as_nobody("/bin/cat", "DIR2").status == 0)
      GTEST_SKIP() << "nobody can read a file without rights here";
    if (as_nobody("/bin/ls", executable("pixtal")).status != 0)
      GTEST_SKIP() << "nobody cannot reach the built programs (a folder closed to others)";
  }
  RunResult as_nobody(const std::string& program, const std::string& argument,
                      std::string_view input = {}) {
    return as_nobody(program, std::vector<std::string>{argument}, input);
  }
  RunResult as_nobody(const std::string& program, const std::vector<std::string>& arguments,
                      std::string_view input = {}) {
    std::vector<std::string> command = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::run(kSetpriv, command, dir.path(), input, {"TZ=UTC"});
  }
  // pixtal as nobody on a board whose folder LOCKED nobody can read: No access!, exit status 2.
  void expect_no_access();
  static void give_to(const std::string& path, uid_t owner) {
    ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path << ": " << std::strerror(errno);
  }
  static constexpr const char* kSetpriv = "/usr/bin/setpriv";
  static constexpr uid_t kNobody = 65534;
  testing_support::ScratchDir dir;
};

// A DIR file the running user may not write is a fault that names it before anything changes.
TEST_F(AsNobody, UnreadableDirFileIsOneFaultLineAndNothingIsLost) {
  const std::vector<std::string> before = small_dir_files();
  RunResult result = as_nobody(executable("pixtal"), "PIXTAL.CFG");
  expect_one_fault(result, "pixtal", "cannot rewrite DIR2: " + std::string(std::strerror(EACCES)));
  fs::permissions(dir.at("DIR2"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(dir.read("DIR1"), before[0]) << "DIR1 changed before the fault";
  EXPECT_EQ(dir.read("DIR2"), before[1]);
  EXPECT_EQ(dir.read("DIR3"), before[2]);
  EXPECT_FALSE(dir.exists("PIXTAL")) << "reports written before the fault";
}

TEST_F(AsNobody, PixOffLeavesAnUnreadableDirFileWhereItIs) {
  const std::vector<std::string> before = small_dir_files();
  RunResult result = as_nobody(executable("pix-off"), "PIXTALO.CFG", "yy");
  expect_one_fault(result, "pix-off", "cannot rewrite DIR2: " + std::string(std::strerror(EACCES)));
  EXPECT_FALSE(dir.exists("tempfile.$$$"));
  fs::permissions(dir.at("DIR2"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(dir.read("DIR1"), before[0]);
  EXPECT_EQ(dir.read("DIR2"), before[1]);
  EXPECT_EQ(dir.read("DIR3"), before[2]);
}

// The rename of a rewrite needs only a writable folder: a DIR file the user may not write, or
// whose owner and group a new file cannot be given, is refused by both programs, named, before
// any file changes; it keeps its owner, so the board can still append uploads.
TEST_F(AsNobody, DirFilesOfAnotherOwnerOrReadOnlyAreRefusedBeforeAnythingChanges) {
  struct Case {
    const char* what;
    uid_t owner;
    fs::perms mode;
    std::string message;
  };
  const std::string denied = "cannot rewrite DIR2: " + std::string(std::strerror(EACCES));
  const Case cases[] = {
      {"the board's user, mode 644", 0, fs::perms(0644), denied},
      {"nobody's own, mode 444", kNobody, fs::perms(0444), denied},
      {"the board's user, mode 666", 0, fs::perms(0666),
       "cannot rewrite DIR2: its owner and group (user 0, group 0) cannot be kept: " +
           std::string(std::strerror(EPERM))},
  };
  fs::permissions(dir.at("DIR2"), fs::perms(0644));
  const std::vector<std::string> before = small_dir_files();
  for (const Case& c : cases) {
    for (const char* program : {"pixtal", "pix-off"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + program);
      give_to(dir.at("DIR2"), c.owner);
      fs::permissions(dir.at("DIR2"), c.mode);
      RunResult result = program == std::string("pixtal")
                             ? as_nobody(executable("pixtal"), "PIXTAL.CFG")
                             : as_nobody(executable("pix-off"), "PIXTALO.CFG", "yy");
      expect_one_fault(result, program, c.message);
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(dir.read(dir_name(k)), before[k - 1]) << k;
      struct stat st;
      ASSERT_EQ(stat(dir.at("DIR2").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, c.owner);
      EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
      EXPECT_FALSE(dir.exists("tempfile.$$$"));
      EXPECT_FALSE(dir.exists("PIXTAL"));
    }
  }
}

// pixtal --check gives the run's answer on DIR files the user may not write: exit status 2, the
// run's fault line at the end of its report, nothing of the board changed; then the run stops
// with that line.
TEST_F(AsNobody, CheckGivesTheRunsAnswerOnDirFilesItMayNotWrite) {
  struct Case {
    const char* what;
    std::vector<int> dir_files;
    uid_t owner;
    fs::perms mode;
    const char* named;
  };
  const Case cases[] = {
      {"every DIR file the board user's, mode 644", {1, 2, 3}, 0, fs::perms(0644), "DIR1"},
      {"DIR2 nobody's own, mode 444", {2}, kNobody, fs::perms(0444), "DIR2"},
  };
  fs::permissions(dir.at("DIR2"), fs::perms(0644));
  const std::vector<std::string> before = small_dir_files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.dir_files) {
      give_to(dir.at(dir_name(k)), c.owner);
      fs::permissions(dir.at(dir_name(k)), c.mode);
    }
    const std::string fault =
        "pixtal: cannot rewrite " + std::string(c.named) + ": " + std::strerror(EACCES) + "\n";
    RunResult check =
        as_nobody(executable("pixtal"), std::vector<std::string>{"--check", "PIXTAL.CFG"});
    EXPECT_EQ(check.status, 2) << check.output << check.errors;
    const std::string ending = "The run would stop here:\n" + fault;
    EXPECT_TRUE(check.output.ends_with(ending)) << check.output;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(dir.read(dir_name(k)), before[k - 1]) << k;
    RunResult run = as_nobody(executable("pixtal"), "PIXTAL.CFG");
    expect_one_fault(run, "pixtal", fault.substr(8, fault.size() - 9));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(dir.read(dir_name(k)), before[k - 1]) << k;
    for (int k : c.dir_files) {
      give_to(dir.at(dir_name(k)), kNobody);
      fs::permissions(dir.at(dir_name(k)), fs::perms(0644));
    }
  }
  // Once tagged, a read-only DIR file is one the run leaves as it is: no trouble, as for the run.
  ASSERT_EQ(as_nobody(executable("pixtal"), "PIXTAL.CFG").status, 0);
  fs::permissions(dir.at("DIR2"), fs::perms(0444));
  RunResult check =
      as_nobody(executable("pixtal"), std::vector<std::string>{"--check", "PIXTAL.CFG"});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("\nDIR2: no change\n"), std::string::npos) << check.output;
  EXPECT_EQ(as_nobody(executable("pixtal"), "PIXTAL.CFG").status, 0);
}

// A picture folder nobody may read is, to the lister, a folder without matching files.
// A folder that cannot be read is no empty folder: the run annotates what it found, keeps the
// reports and lists of the last run, names the folder and ends with exit status 2.
TEST_F(AsNobody, UnreadablePictureFolderIsNoEmptyFolder) {
  fs::permissions(dir.at("DIR2"), fs::perms::all);
  // Closed to everyone; listed but not searched; searched but not listed.
  for (fs::perms closed :
       {fs::perms::none, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec}) {
    SCOPED_TRACE(static_cast<int>(closed));
    write_board(dir.path(), board_of(small_dir_files(), {"PICS", "LOCKED"}));
    fs::permissions(dir.at("LOCKED"), closed);
    expect_no_access();
    fs::permissions(dir.at("LOCKED"), fs::perms::all);
  }
}

void AsNobody::expect_no_access() {
  RunResult result = as_nobody(executable("pixtal"), "PIXTAL.CFG");
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find("Analyzing GIF directory LOCKED:"), std::string::npos);
  EXPECT_NE(without_line_ends(result.output)
                .find("Adding files to database:" + std::string(39, ' ') + "No access!"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Caution:  These picture folders do not exist or cannot be read:\n"
                               "          LOCKED\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(dir.read("DIR1"), small_dir_files()[0]) << "the other folder's pictures are tagged";
}

}  // namespace
