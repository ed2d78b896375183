// The plan of a run through the real executables and the file seam: a DIR file the run would
// change but may not replace stops both programs before any file changes; one it would leave as it
// is needs no write permission; links are followed only when their maker may; any number of DIR
// folders within a small limit of open files; the listed name swapped at any operation of a run
// never makes the run rewrite a file it did not check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "remover/pix_off_program.h"
#include "reporter/pixtal_program.h"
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
using testing_support::run_faulty;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kTagIndent(31, ' ');
constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 4242;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// DIR1 beside the configuration and DIR2 in the folder PCB2: each has an entry without its tag
// (pixtal changes it) and a resolution line (pix-off changes it).
void write_two_folder_board(const ScratchDir& board) {
  write_picture(board, {"PICS/SUNSET.GIF", 640, 480, 256, 2000, 1993, 5, 1});
  write_picture(board, {"PICS/LAKE.GIF", 800, 600, 256, 1500, 1993, 5, 1});
  testing_support::write_board(
      board.path(),
      {testing_support::configuration_lines("1", {"PICS"}),
       {"DIR1", "PCB2/DIR2"},
       {},
       {{"DIR1", crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset"),
                             dir_entry("LAKE.GIF", 1500, "05-01-93", "A lake"),
                             kTagIndent + "| [320x200x16]"})},
        {"PCB2/DIR2", crlf_lines({dir_entry("LAKE.GIF", 1500, "05-01-93", "The lake again"),
                                  dir_entry("OLD.GIF", 900, "05-01-93", "Gone"),
                                  kTagIndent + "| [320x200x16]"})}}});
}

// The board's files, hidden ones too, but the pictures and pixtal's own files (its work files,
// lists and reports): what each is and holds.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (name.starts_with("PICS") || (name.starts_with("PIXTAL") && !name.ends_with(".CFG")))
      continue;
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    const std::string mode = std::to_string(st.st_mode & 07777);
    if (S_ISLNK(st.st_mode)) {
      files[name] = "(link) " + fs::read_symlink(entry.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      files[name] = "(folder " + mode + ")";
    } else {
      files[name] = "(" + mode + ") " + testing_support::read_file(entry.path().string());
    }
  }
  return files;
}

std::string squeezed(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '\n' && c != '\r') result += c;
  return result;
}

bool has_line(const RunResult& result, const std::string& text) {
  return squeezed(result.output).find(squeezed(text)) != std::string::npos;
}

const char* const kProgramNames[] = {"pixtal", "pix-off"};

// The programs as the board's user: root runs them as nobody, so that permissions count, on a
// board that is nobody's; anyone else runs them as themselves.
class AsTheBoardsUser : public ::testing::Test {
 protected:
  void SetUp() override {
    write_two_folder_board(board);
    if (geteuid() != 0) return;
    if (!fs::exists(kSetpriv)) GTEST_SKIP() << "no " << kSetpriv << " to run as nobody";
    fs::permissions(board.path(), fs::perms::all);
    give_to(board.path(), kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(board.path()))
      give_to(entry.path().string(), kNobody);
    if (run_as_user("/bin/ls", {executable("pixtal")}).status != 0)
      GTEST_SKIP() << "nobody cannot reach the built programs (a folder closed to others)";
  }
  void TearDown() override {
    // Everything open again, so the scratch folder can go.
    for (const auto& entry : fs::recursive_directory_iterator(board.path()))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
  }

  static void give_to(const std::string& path, uid_t owner) {
    ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path << ": " << std::strerror(errno);
  }
  RunResult run_as_user(const std::string& program, const std::vector<std::string>& arguments,
                        std::string_view input = {}) {
    const std::vector<std::string> environment = {"TZ=UTC", "SOURCE_DATE_EPOCH=644220000",
                                                  "LC_ALL=C"};
    if (geteuid() != 0)
      return testing_support::run(program, arguments, board.path(), input, environment);
    std::vector<std::string> command = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::run(kSetpriv, command, board.path(), input, environment);
  }
  RunResult run(const std::string& program) {
    return program == "pixtal" ? run_as_user(executable("pixtal"), {"PIXTAL.CFG"})
                               : run_as_user(executable("pix-off"), {"PIXTALO.CFG"}, "yy");
  }
  // A folder the board's user may not write: root's when root runs as nobody, else closed.
  void close_folder(const std::string& name) {
    if (geteuid() == 0) {
      give_to(board.at(name), 0);
      fs::permissions(board.at(name), fs::perms(0755));
    } else {
      fs::permissions(board.at(name), fs::perms(0555));
    }
  }

  ScratchDir board;
};

// The fault of a refused DIR file: one line naming it, exit status 255, not a byte of the board
// changed (DIR1, listed first, included) and no work file left.
void expect_refused_before_any_change(const RunResult& result, const std::string& program,
                                      const std::string& message,
                                      const std::map<std::string, std::string>& before,
                                      const std::string& folder) {
  EXPECT_EQ(result.status, 255) << result.output;
  EXPECT_TRUE(has_line(result, program + ": " + message)) << result.output;
  EXPECT_EQ(snapshot(folder), before);
}

TEST_F(AsTheBoardsUser, ADirFileInAFolderItMayNotWriteIsFoundBeforeAnyFileChanges) {
  close_folder("PCB2");
  const auto before = snapshot(board.path());
  for (const std::string program : kProgramNames) {
    SCOPED_TRACE(program);
    const RunResult result = run(program);
    expect_refused_before_any_change(
        result, program,
        "cannot rewrite PCB2/DIR2: its folder: " + std::string(std::strerror(EACCES)), before,
        board.path());
    EXPECT_FALSE(board.exists("tempfile.$$$"));
  }
}

TEST_F(AsTheBoardsUser, AReadOnlyDirFileIsNoFaultUnlessTheRunWouldChangeIt) {
  fs::permissions(board.at("PCB2/DIR2"), fs::perms(0444));
  const auto before = snapshot(board.path());
  const std::string denied = "cannot rewrite PCB2/DIR2: " + std::string(std::strerror(EACCES));
  // Both would change it: found before DIR1 changes.
  for (const std::string program : kProgramNames) {
    SCOPED_TRACE(program);
    expect_refused_before_any_change(run(program), program, denied, before, board.path());
    EXPECT_FALSE(board.exists("tempfile.$$$"));
  }
  // pixtal's tags in place already (a run while it was writable): left as it is, exit 0.
  fs::permissions(board.at("PCB2/DIR2"), fs::perms(0644));
  ASSERT_EQ(run("pixtal").status, 0);
  const std::string tagged = board.read("PCB2/DIR2");
  fs::permissions(board.at("PCB2/DIR2"), fs::perms(0444));
  board.write("DIR1", crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset again")}));
  RunResult again = run("pixtal");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(board.read("PCB2/DIR2"), tagged);
  EXPECT_NE(board.read("DIR1").find("[640x480x256]"), std::string::npos) << "DIR1 not done";
  // pix-off would take the tags out: found before DIR1 changes.
  const auto tagged_board = snapshot(board.path());
  expect_refused_before_any_change(run("pix-off"), "pix-off", denied, tagged_board, board.path());
  EXPECT_FALSE(board.exists("tempfile.$$$"));
  // Without tags, pix-off leaves it as it is, exit 0.
  fs::permissions(board.at("PCB2/DIR2"), fs::perms(0644));
  ASSERT_EQ(run("pix-off").status, 0);
  const std::string clean = board.read("PCB2/DIR2");
  fs::permissions(board.at("PCB2/DIR2"), fs::perms(0444));
  board.write("DIR1", crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset"),
                                  kTagIndent + "| [1x1x2]"}));
  RunResult clean_again = run("pix-off");
  EXPECT_EQ(clean_again.status, 0) << clean_again.output;
  EXPECT_EQ(board.read("PCB2/DIR2"), clean);
  EXPECT_EQ(board.read("DIR1"), crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sunset")}));
  EXPECT_FALSE(board.exists("tempfile.$$$"));
}

// chattr +a or +i on DIR2 (root only, on a file system that keeps the attributes); taken off again
// whatever happens.
class FixedDirFile {
 public:
  FixedDirFile(const std::string& path, const char* flag) : path_(path) {
    const std::string command = std::string("chattr +") + flag + " '" + path + "' 2>/dev/null";
    set_ = std::system(command.c_str()) == 0;
  }
  ~FixedDirFile() {
    if (set_) std::system(("chattr -a -i '" + path_ + "' 2>/dev/null").c_str());
  }
  bool set() const { return set_; }

 private:
  std::string path_;
  bool set_ = false;
};

TEST(AsRoot, AnAppendOnlyOrImmutableDirFileIsFoundBeforeAnyFileChanges) {
  if (geteuid() != 0) GTEST_SKIP() << "chattr needs root rights";
  for (const char* flag : {"a", "i"}) {
    SCOPED_TRACE(flag);
    ScratchDir board;
    write_two_folder_board(board);
    const auto before = snapshot(board.path());
    FixedDirFile fixed(board.at("PCB2/DIR2"), flag);
    if (!fixed.set()) GTEST_SKIP() << "chattr +" << flag << " is not kept here";
    for (const std::string program : kProgramNames) {
      SCOPED_TRACE(program);
      const RunResult result = program == "pixtal"
                                   ? testing_support::run_pixtal(board)
                                   : testing_support::run(executable("pix-off"), {"PIXTALO.CFG"},
                                                          board.path(), "yy", {"TZ=UTC"});
      expect_refused_before_any_change(result, program,
                                       "cannot rewrite PCB2/DIR2: it is append-only or immutable",
                                       before, board.path());
      EXPECT_FALSE(board.exists("tempfile.$$$"));
    }
  }
}

// A DIR file reached through a symbolic link: a link made by another user to root's file is
// refused, named, before anything changes; root's own link and a user's link to that user's own
// file are followed, and stay links.
TEST(AsRoot, ALinkIsFollowedOnlyWhenItsMakerMay) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root rights (lchown)";
  struct Case {
    const char* what;
    uid_t link_owner, target_owner;
    bool followed;
  } cases[] = {
      {"another user's link to root's file", kOtherUser, 0, false},
      {"root's own link to a user's file", 0, kOtherUser, true},
      {"a user's link to that user's file", kOtherUser, kOtherUser, true},
  };
  for (const Case& c : cases) {
    for (const std::string program : kProgramNames) {
      SCOPED_TRACE(std::string(c.what) + ", " + program);
      ScratchDir board;
      write_two_folder_board(board);
      fs::rename(board.at("PCB2/DIR2"), board.at("TARGET"));
      ASSERT_EQ(symlink("../TARGET", board.at("PCB2/DIR2").c_str()), 0);
      ASSERT_EQ(lchown(board.at("PCB2/DIR2").c_str(), c.link_owner, c.link_owner), 0);
      ASSERT_EQ(chown(board.at("TARGET").c_str(), c.target_owner, c.target_owner), 0);
      const auto before = snapshot(board.path());
      const RunResult result = program == "pixtal"
                                   ? testing_support::run_pixtal(board)
                                   : testing_support::run(executable("pix-off"), {"PIXTALO.CFG"},
                                                          board.path(), "yy", {"TZ=UTC"});
      if (!c.followed) {
        expect_refused_before_any_change(
            result, program,
            "cannot rewrite PCB2/DIR2: it is a symbolic link made by user " +
                std::to_string(kOtherUser) +
                " to a file of user 0; only a link of the running user or of the file's owner is "
                "followed",
            before, board.path());
        continue;
      }
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_NE(board.read("TARGET"), before.at("TARGET").substr(6)) << "the target not done";
      EXPECT_TRUE(fs::is_symlink(board.at("PCB2/DIR2")));
      struct stat st;
      ASSERT_EQ(stat(board.at("TARGET").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, c.target_owner);
    }
  }
}

// 1,500 DIR files, each in its own folder, under a limit of 256 open files: both programs complete.
TEST(ManyFolders, AnyNumberOfDirFoldersWithinASmallLimitOfOpenFiles) {
  constexpr int kFolders = 1500;
  ScratchDir board;
  write_picture(board, {"PICS/SUNSET.GIF", 640, 480, 256, 2000, 1993, 5, 1});
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> files;
  for (int k = 1; k <= kFolders; ++k) {
    names.push_back("F" + std::to_string(k) + "/DIR");
    files.push_back({names.back(), crlf_lines({dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sun")})});
  }
  testing_support::write_board(
      board.path(), {testing_support::configuration_lines("0", {"PICS"}), names, {}, files});
  // The tag ends in column 78.
  std::string tagged_line = dir_entry("SUNSET.GIF", 2000, "05-01-93", "Sun");
  tagged_line += std::string(78 - tagged_line.size() - 13, ' ') + "[640x480x256]";
  const std::string tagged = crlf_lines({tagged_line});
  const std::string untagged = files.front().second;
  struct Step {
    const char* program;
    const char* argument;
    const char* input;
    const std::string& after;
  } steps[] = {{"pixtal", "PIXTAL.CFG", "", tagged}, {"pix-off", "PIXTALO.CFG", "yy", untagged}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.program);
    // The limit is set in the shell that the test forks, for the program it then becomes.
    const RunResult result = testing_support::run(
        "/bin/sh",
        {"-c", "ulimit -n 256 && exec \"$0\" \"$1\"", executable(step.program), step.argument},
        board.path(), step.input, {"TZ=UTC", "LC_ALL=C"});
    EXPECT_EQ(result.status, 0) << result.output.substr(result.output.size() > 2000
                                                            ? result.output.size() - 2000
                                                            : 0)
                                << result.errors;
    int done = 0;
    for (int k = 1; k <= kFolders; ++k) done += board.read(names[k - 1]) == step.after;
    EXPECT_EQ(done, kFolders);
  }
}

// ---- Through the file seam

void replace_with_file(const std::string& board, const std::string& listed) {
  if (rename((board + "/" + listed).c_str(), (board + "/" + listed + ".OLD").c_str()) != 0) return;
  if (rename((board + "/REPLACEMENT").c_str(), (board + "/" + listed).c_str()) != 0) _exit(125);
}

void replace_with_link(const std::string& board, const std::string& listed) {
  if (rename((board + "/" + listed).c_str(), (board + "/" + listed + ".OLD").c_str()) != 0) return;
  if (symlink("VICTIM", (board + "/" + listed).c_str()) != 0) _exit(125);
  // Made by another user: the run may not follow it to root's file.
  if (lchown((board + "/" + listed).c_str(), kOtherUser, kOtherUser) != 0) _exit(125);
}

struct SwapProgram {
  const char* name;
  int (*run)();
  const char* input;
};
int pixtal_run() {
  return pixtal_program("PIXTAL.CFG");
}
int pix_off_run() {
  return pix_off_program("PIXTALO.CFG");
}
const SwapProgram kSwapPrograms[] = {{"pixtal", pixtal_run, ""}, {"pix-off", pix_off_run, "yy"}};

// The listed name DIR1 moved aside (DIR1.OLD) and replaced, at every operation of a run, by another
// DIR file or by another user's link to root's file. The file that was checked is its old or its
// new content; the replacement is its old content, or its new one when the run checked it anew;
// the linked file is never written; a run that did not do the file at the name says so.
TEST(TheListedNameSwapped, AtAnyOperationNoFileIsRewrittenThatWasNotChecked) {
  const std::string replacement =
      crlf_lines({dir_entry("LAKE.GIF", 1500, "05-01-93", "Swapped in"), kTagIndent + "| [1x1x2]"});
  const std::string victim = crlf_lines({"root's own file", dir_entry("LAKE.GIF", 1500, "", "")});
  struct Swap {
    const char* what;
    void (*swap)(const std::string&, const std::string&);
    bool needs_root;
  } swaps[] = {{"another file", replace_with_file, false},
               {"another user's link", replace_with_link, true}};
  for (const SwapProgram& program : kSwapPrograms) {
    ScratchDir reference;
    write_two_folder_board(reference);
    reference.write("REPLACEMENT", replacement);
    reference.write("VICTIM", victim);
    const FaultyRun whole = run_faulty(program.run, reference.path(), program.input, {});
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::string new_dir1 = reference.read("DIR1");
    // The replacement as a run that planned it would leave it.
    ScratchDir alone;
    write_two_folder_board(alone);
    alone.write("DIR1", replacement);
    ASSERT_EQ(run_faulty(program.run, alone.path(), program.input, {}).status, 0);
    const std::string new_replacement = alone.read("DIR1");
    for (const Swap& swap : swaps) {
      if (swap.needs_root && geteuid() != 0) {
        std::printf("%s: %s skipped: a link of another user needs root rights\n", program.name,
                    swap.what);
        continue;
      }
      for (std::int64_t n = 1; n <= whole.operations; ++n) {
        SCOPED_TRACE(std::string(program.name) + ", " + swap.what + " at operation " +
                     std::to_string(n));
        ScratchDir board;
        write_two_folder_board(board);
        board.write("REPLACEMENT", replacement);
        board.write("VICTIM", victim);
        const std::string old_dir1 = board.read("DIR1");
        const std::string folder = board.path();
        bool swapped = false;
        const FaultyRun run = run_faulty(program.run, folder, program.input, {},
                                         [&](std::int64_t at, const std::string&) {
                                           if (at == n && !swapped) {
                                             swapped = true;
                                             swap.swap(folder, "DIR1");
                                           }
                                         });
        EXPECT_TRUE(run.status == 0 || run.status == 255) << run.output;
        EXPECT_EQ(board.read("VICTIM"), victim) << "a file that was not checked was written";
        if (!board.exists("DIR1.OLD")) {
          // Swapped after the end of the run's work.
          EXPECT_EQ(run.status, 0) << run.output;
          continue;
        }
        const std::string checked = board.read("DIR1.OLD");
        EXPECT_TRUE(checked == old_dir1 || checked == new_dir1) << checked;
        const bool at_name_done =
            fs::is_symlink(board.at("DIR1")) ? false : board.read("DIR1") == new_replacement;
        if (!fs::is_symlink(board.at("DIR1"))) {
          EXPECT_TRUE(board.read("DIR1") == replacement || at_name_done) << board.read("DIR1");
        }
        // Neither the checked file nor what is at the name done: the run says so.
        if (checked != new_dir1 && !at_name_done) {
          EXPECT_EQ(run.status, 255) << run.output;
          EXPECT_TRUE(squeezed(run.output).find("DIR1") != std::string::npos) << run.output;
        }
        EXPECT_FALSE(board.exists("tempfile.$$$") && run.status == 0);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
