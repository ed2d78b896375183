// Safe rewriting: untouched when equal, replaced whole when changed, never half-written.
#include "files/file_rewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/real_file_system.h"
#include "process/fault.h"
#include "process/interrupt.h"
#include "tests/support/child_process.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

using testing_support::ScratchDir;
using testing_support::write_file;
using Names = std::vector<std::string>;

// Every entry of a folder, hidden ones included, in byte order.
Names entries(const std::string& folder) {
  Names names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

template <typename Action>
std::string fault_of(Action action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Writes the content in pieces of a few sizes, so comparisons cross piece and block edges.
void write_in_pieces(FileRewrite& rewrite, const std::string& content) {
  const std::size_t sizes[] = {1, 7, 80, 4096, 70000};
  std::size_t at = 0;
  for (int i = 0; at < content.size(); ++i) {
    std::size_t size = std::min(sizes[i % 5], content.size() - at);
    rewrite.write(std::string_view(content).substr(at, size));
    at += size;
  }
}

std::string big_text(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "line " + std::to_string(i) + "\r\n";
  text.resize(size);
  return text;
}

TEST(FileRewrite, LeavesAnUnchangedFileUntouched) {
  const std::string contents[] = {"", "one line\r\n", big_text(300000)};
  for (const std::string& content : contents) {
    ScratchDir scratch;
    scratch.write("MAIN.DIR", content);
    timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, scratch.at("MAIN.DIR").c_str(), old_times, 0), 0);
    struct stat before = status_of(scratch.at("MAIN.DIR"));
    {
      FileRewrite rewrite(scratch.at("MAIN.DIR"));
      write_in_pieces(rewrite, content);
      rewrite.commit();
      EXPECT_FALSE(rewrite.changed());
    }
    struct stat after = status_of(scratch.at("MAIN.DIR"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(scratch.read("MAIN.DIR"), content);
    EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"});
  }
}

TEST(FileRewrite, ReplacesAChangedFileWhole) {
  std::string big = big_text(300000);
  std::string big_changed = big;
  big_changed[150000] = '#';
  struct Case {
    const char* what;
    std::string old_content;
    std::string new_content;
  };
  const Case cases[] = {
      {"a changed line", "a\r\nb\r\n", "a\r\nc\r\n"},
      {"shorter", "abc", "ab"},
      {"longer", "ab", "abc"},
      {"from empty", "", "x"},
      {"to empty", "x", ""},
      {"changed at the first byte", "abc", "xbc"},
      {"a change deep in a big file", big, big_changed},
      {"a big file cut short", big, big.substr(0, 200000)},
      {"a big file grown", big, big + "more\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    scratch.write("MAIN.DIR", c.old_content);
    {
      FileRewrite rewrite(scratch.at("MAIN.DIR"));
      write_in_pieces(rewrite, c.new_content);
      rewrite.commit();
      EXPECT_TRUE(rewrite.changed()) << c.what;
    }
    EXPECT_TRUE(scratch.read("MAIN.DIR") == c.new_content) << c.what;
    EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"}) << c.what;
  }
}

TEST(FileRewrite, WritesLinesWithCrLfThroughNameResolution) {
  ScratchDir scratch;
  scratch.write("board/main.dir", "old\r\n");
  {
    FileRewrite rewrite(scratch.path() + "\\BOARD\\MAIN.DIR");
    rewrite.write_line("PIC.GIF  [640x480x256]");
    rewrite.write_line("");
    rewrite.commit();
  }
  EXPECT_EQ(scratch.read("board/main.dir"), "PIC.GIF  [640x480x256]\r\n\r\n");
  EXPECT_EQ(entries(scratch.at("board")), Names{"main.dir"});
}

TEST(FileRewrite, KeepsPermissionsAndOwner) {
  ScratchDir scratch;
  scratch.write("MAIN.DIR", "old\r\n");
  ASSERT_EQ(chmod(scratch.at("MAIN.DIR").c_str(), 0640), 0);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(scratch.at("MAIN.DIR").c_str(), 1234, 5678), 0);
  }
  {
    FileRewrite rewrite(scratch.at("MAIN.DIR"));
    rewrite.write("new\r\n");
    rewrite.commit();
  }
  struct stat after = status_of(scratch.at("MAIN.DIR"));
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
  }
  EXPECT_EQ(scratch.read("MAIN.DIR"), "new\r\n");

  ASSERT_EQ(chmod(scratch.at("MAIN.DIR").c_str(), 0444), 0);  // read-only files are rewritten too
  {
    FileRewrite rewrite(scratch.at("MAIN.DIR"));
    rewrite.write("newer\r\n");
    rewrite.commit();
  }
  EXPECT_EQ(status_of(scratch.at("MAIN.DIR")).st_mode & 07777, 0444u);
  EXPECT_EQ(scratch.read("MAIN.DIR"), "newer\r\n");
}

TEST(FileRewrite, RewritesTheTargetOfASymbolicLink) {
  ScratchDir scratch;
  scratch.write("real/main.dir", "old\r\n");
  scratch.make_dir("board");
  ASSERT_EQ(symlink("../real/main.dir", scratch.at("board/MAIN.DIR").c_str()), 0);
  {
    FileRewrite rewrite(scratch.at("board/MAIN.DIR"));
    rewrite.write("new\r\n");
    rewrite.commit();
  }
  ASSERT_TRUE(S_ISLNK(status_of(scratch.at("board/MAIN.DIR")).st_mode));
  char link[256] = {};
  ASSERT_GT(readlink(scratch.at("board/MAIN.DIR").c_str(), link, sizeof link - 1), 0);
  EXPECT_STREQ(link, "../real/main.dir");
  EXPECT_EQ(scratch.read("real/main.dir"), "new\r\n");
  EXPECT_EQ(entries(scratch.at("board")), Names{"MAIN.DIR"});
  EXPECT_EQ(entries(scratch.at("real")), Names{"main.dir"});
}

TEST(FileRewrite, WithoutCommitLeavesTheOldFileAndNoTemporary) {
  ScratchDir scratch;
  scratch.write("MAIN.DIR", "old content\r\n");
  {
    FileRewrite rewrite(scratch.at("MAIN.DIR"));
    rewrite.write("old content\r\nand a change");
    rewrite.write(big_text(200000));
    // The temporary file is hidden beside the file.
    Names during = entries(scratch.path());
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].substr(0, 10), ".MAIN.DIR.");
  }
  EXPECT_EQ(scratch.read("MAIN.DIR"), "old content\r\n");
  EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"});
}

TEST(FileRewrite, AFileThatCannotBeOpenedIsAFault) {
  ScratchDir scratch;
  std::string missing = scratch.at("NONE.DIR");
  EXPECT_EQ(fault_of([&] { FileRewrite rewrite(missing); }),
            "cannot open " + missing + ": No such file or directory");
  scratch.make_dir("FOLDER.DIR");
  EXPECT_EQ(fault_of([&] { FileRewrite rewrite(scratch.at("FOLDER.DIR")); }),
            "cannot rewrite " + scratch.at("FOLDER.DIR") + ": not an ordinary file");
}

// The limit on file size stands in for a full disk: every write beyond it fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  sighandler_t old_handler_;
};

TEST(FileRewrite, AFailedWriteIsAFaultAndKeepsTheOldFile) {
  ScratchDir scratch;
  std::string old_content = big_text(50000);
  scratch.write("MAIN.DIR", old_content);
  std::string name = scratch.at("MAIN.DIR");
  std::string message;
  {
    FileSizeLimit limit(100000);
    message = fault_of([&] {
      FileRewrite rewrite(name);
      rewrite.write(old_content);
      rewrite.write(big_text(300000));
      rewrite.commit();
    });
  }
  EXPECT_EQ(message, "cannot write " + name + ": File too large");
  EXPECT_EQ(scratch.read("MAIN.DIR"), old_content);
  EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"});
}

TEST(FileRewrite, AnInterruptRemovesTheTemporaryFile) {
  ScratchDir scratch;
  scratch.write("MAIN.DIR", "old\r\n");
  std::string name = scratch.at("MAIN.DIR");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_interrupt_handlers();
    FileRewrite rewrite(name);
    rewrite.write("new content\r\n");
    raise(SIGTERM);
    _exit(0);  // not reached: the handler ends the process by the signal
  }
  EXPECT_EQ(testing_support::wait_until(
                child, std::chrono::steady_clock::now() + testing_support::kRunLimit),
            128 + SIGTERM);
  EXPECT_EQ(scratch.read("MAIN.DIR"), "old\r\n");
  EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"});
}

// The status of a file as the file system gives it.
FileStatus file_status(const std::string& path) {
  FileStatus st;
  EXPECT_TRUE(file_system().status(HostPath(path), true, st)) << path;
  return st;
}

void append(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// A file changed by someone else after it was read (an upload appended): commit() replaces
// nothing, the change stays, and no temporary file is left.
TEST(FileRewrite, AFileChangedSinceItWasReadIsNotReplaced) {
  ScratchDir scratch;
  scratch.write("DIR1", "old line\r\n");
  FileRewrite rewrite(scratch.at("DIR1"));
  rewrite.expect(file_status(scratch.at("DIR1")));
  rewrite.write_line("new line");
  append(scratch.at("DIR1"), "uploaded\r\n");
  EXPECT_FALSE(rewrite.commit());
  EXPECT_EQ(scratch.read("DIR1"), "old line\r\nuploaded\r\n");
  EXPECT_EQ(entries(scratch.path()), Names{"DIR1"});
}

// Saves `content` over `path` as an editor does: a new file renamed over the name.
void save_over(const std::string& path, const std::string& content) {
  const std::string saved = path + ".editing";
  int fd = ::open(saved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(fd);
  ASSERT_EQ(::rename(saved.c_str(), path.c_str()), 0);
}

// How many times `part` stands in `text`.
int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The real file system as one that cannot swap two names (NFS, some older ones) sees it.
// A file system on which the disk never takes the hint to start writing early.
class WithoutEarlyWrites : public RealFileSystem {
 public:
  bool start_sync(int) override {
    ++hints;
    return false;
  }
  int hints = 0;
};

// The new content goes to the disk block by block as it is written; a hint that fails changes
// nothing of it.
TEST(FileRewrite, ABigFileIsWrittenWholeWhenEarlyWritesAreRefused) {
  ScratchDir scratch;
  const std::string big = big_text(1100000);
  scratch.write("MAIN.DIR", "old");
  WithoutEarlyWrites refusing;
  FileSystem* before = use_file_system(&refusing);
  {
    FileRewrite rewrite(scratch.at("MAIN.DIR"));
    write_in_pieces(rewrite, big);
    EXPECT_TRUE(rewrite.commit());
  }
  use_file_system(before);
  EXPECT_GE(refusing.hints, 4);  // one a block of 256 kB
  EXPECT_TRUE(scratch.read("MAIN.DIR") == big);
  EXPECT_EQ(entries(scratch.path()), Names{"MAIN.DIR"});
}

class WithoutSwap : public RealFileSystem {
 public:
  bool exchange(const HostPath&, const HostPath&) override {
    errno = EINVAL;
    return false;
  }
};

// One rewrite of "old line" into "new line" over a faulty file system whose watch makes the
// other process's changes; `swap_fails` makes the swap fail as on a file system that cannot.
struct WatchedRewrite {
  bool kept = false;
  std::string fault;
  std::int64_t operations = 0;
};
WatchedRewrite rewrite_watched(const std::string& path,
                               const std::function<void(std::int64_t, const std::string&)>& watch,
                               bool swap_fails) {
  RealFileSystem real;
  WithoutSwap without_swap;
  FaultyFileSystem faulty(swap_fails ? static_cast<FileSystem&>(without_swap) : real);
  faulty.watch(watch);
  WatchedRewrite result;
  // The content is made from the file as it is now, before the rewrite's first operation.
  const FileStatus as_read = file_status(path);
  FileSystem* before = use_file_system(&faulty);
  try {
    FileRewrite rewrite(path);
    rewrite.expect(as_read);
    rewrite.write_line("new line");
    result.kept = rewrite.commit();
  } catch (const Fault& fault) {
    result.fault = fault.what();
  }
  use_file_system(before);
  result.operations = faulty.operations();
  return result;
}

// The operations of the longest rewrite: one with an upload at the swap, which puts back.
std::int64_t operations_of_a_rewrite(bool swap_fails) {
  ScratchDir scratch;
  scratch.write("DIR1", "old line\r\n");
  const std::string path = scratch.at("DIR1");
  return rewrite_watched(
             path,
             [&](std::int64_t, const std::string& operation) {
               if (operation.starts_with("exchange ") || operation.starts_with("rename "))
                 append(path, "upload\r\n");
             },
             swap_fails)
      .operations;
}

// An upload appended before operation `first` and another before operation `second` of the
// rewrite, for every pair: both uploads are in the file after it, once each. Where the rewrite
// says it replaced the file, it holds the new content, uploads after it; else it holds its old
// content or the new, with every upload, for the caller to do again. With the swap, the uploads
// keep their order; on a file system that cannot swap, the late one may come first.
TEST(FileRewrite, TwoUploadsAtAnyTwoOperationsAreBothKept) {
  for (bool swap_fails : {false, true}) {
    SCOPED_TRACE(swap_fails ? "a file system without the swap" : "with the swap");
    const std::int64_t operations = operations_of_a_rewrite(swap_fails);
    int put_back = 0;
    for (std::int64_t first = 1; first <= operations; ++first) {
      for (std::int64_t second = first; second <= operations; ++second) {
        SCOPED_TRACE("uploads at operations " + std::to_string(first) + " and " +
                     std::to_string(second));
        ScratchDir scratch;
        scratch.write("DIR1", "old line\r\n");
        const std::string path = scratch.at("DIR1");
        std::vector<std::string> uploads;
        WatchedRewrite run = rewrite_watched(
            path,
            [&](std::int64_t n, const std::string&) {
              for (std::int64_t at : {first, second}) {
                if (n != at) continue;
                uploads.push_back("upload " + std::to_string(uploads.size() + 1) + "\r\n");
                append(path, uploads.back());
              }
            },
            swap_fails);
        ASSERT_EQ(run.fault, "");
        const std::string now = scratch.read("DIR1");
        for (const std::string& upload : uploads) EXPECT_EQ(count_of(now, upload), 1) << now;
        std::string in_order = now.substr(0, std::min<std::size_t>(now.size(), 10));
        for (const std::string& upload : uploads) in_order += upload;
        if (run.kept) {
          EXPECT_EQ(now, "new line\r\n" + in_order.substr(10)) << now;
        } else {
          EXPECT_TRUE(now.starts_with("old line\r\n") || now.starts_with("new line\r\n")) << now;
          if (!swap_fails) {
            EXPECT_EQ(now, in_order);
          }
          ++put_back;
        }
        EXPECT_EQ(now.size(), 10 + 10 * uploads.size());
        EXPECT_EQ(entries(scratch.path()), Names{"DIR1"});
        if (HasFailure()) return;
      }
    }
    EXPECT_GT(put_back, 0);
  }
}

// An editor's save over the file (a new file renamed over its name) at any operation of the
// rewrite: the save is what the file holds after it. On a file system that cannot swap, a save in
// the instant between the last look and the rename itself is the one that the rename replaces.
TEST(FileRewrite, AnEditorsSaveAtAnyOperationIsKept) {
  for (bool swap_fails : {false, true}) {
    SCOPED_TRACE(swap_fails ? "a file system without the swap" : "with the swap");
    const std::int64_t operations = operations_of_a_rewrite(swap_fails);
    for (std::int64_t at = 1; at <= operations; ++at) {
      SCOPED_TRACE("saved at operation " + std::to_string(at));
      ScratchDir scratch;
      scratch.write("DIR1", "old line\r\n");
      const std::string path = scratch.at("DIR1");
      bool saved = false;
      bool saved_before_rename = false;
      WatchedRewrite run = rewrite_watched(
          path,
          [&](std::int64_t n, const std::string& operation) {
            if (n != at) return;
            save_over(path, "edited\r\n");
            saved = true;
            saved_before_rename =
                operation.starts_with("exchange ") || operation.starts_with("rename ");
          },
          swap_fails);
      ASSERT_EQ(run.fault, "");
      if (!saved) continue;  // past the end of this rewrite
      if (saved_before_rename) {
        if (swap_fails) {
          EXPECT_EQ(scratch.read("DIR1"), "new line\r\n");
        } else {
          EXPECT_EQ(scratch.read("DIR1"), "edited\r\n") << "the swap leaves no instant open";
        }
      } else {
        EXPECT_EQ(scratch.read("DIR1"), "edited\r\n");
      }
      EXPECT_EQ(entries(scratch.path()), Names{"DIR1"});
      if (HasFailure()) return;
    }
  }
}

// Saved over once just before the swap and again between the swap and the swap back: the first
// save is the file, the second is kept under a visible name beside it that names nothing yet (a
// later run removes only hidden temporaries), and the fault names it.
TEST(FileRewrite, ASecondSaveWhileTheFileIsReplacedIsKeptUnderAVisibleName) {
  struct Case {
    const char* what;
    Names already;     // files beside DIR1 before the rewrite
    const char* kept;  // where the second save goes
  };
  const Case cases[] = {
      {"nothing beside it", {}, "DIR1.saved"},
      {"an earlier second save beside it", {"DIR1.saved"}, "DIR1.saved2"},
      {"two earlier ones", {"DIR1.saved", "DIR1.saved2"}, "DIR1.saved3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    scratch.write("DIR1", "old line\r\n");
    for (const std::string& name : c.already) scratch.write(name, "someone's " + name);
    const std::string path = scratch.at("DIR1");
    int exchanges = 0;
    WatchedRewrite run = rewrite_watched(
        path,
        [&](std::int64_t, const std::string& operation) {
          if (!operation.starts_with("exchange ")) return;
          save_over(path, ++exchanges == 1 ? "first save\r\n" : "second save\r\n");
        },
        false);
    EXPECT_EQ(exchanges, 2);
    EXPECT_EQ(run.fault, "cannot rewrite " + path +
                             ": it was saved over twice while it was replaced; the second save "
                             "is in " +
                             scratch.at(c.kept));
    EXPECT_EQ(scratch.read("DIR1"), "first save\r\n");
    EXPECT_EQ(scratch.read(c.kept), "second save\r\n");
    for (const std::string& name : c.already) EXPECT_EQ(scratch.read(name), "someone's " + name);
    Names expected = c.already;
    expected.push_back("DIR1");
    expected.push_back(c.kept);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(scratch.path()), expected);
    // The next run's tidying leaves it.
    remove_leftover_rewrites(HostPath(scratch.path()));
    EXPECT_EQ(scratch.read(c.kept), "second save\r\n");
  }
}

// A writer that had the old file open before the swap and writes after it: its bytes go on at the
// end of the new content, and the caller is told to do the file again.
TEST(FileRewrite, BytesWrittenToTheOldFileAfterTheSwapGoOnAfterTheNewContent) {
  ScratchDir scratch;
  scratch.write("DIR1", "old line\r\n");
  const std::string path = scratch.at("DIR1");
  int writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  bool swapped = false;
  WatchedRewrite run = rewrite_watched(
      path,
      [&](std::int64_t, const std::string& operation) {
        if (swapped && operation.starts_with("remove ")) {
          ASSERT_EQ(::write(writer, "late\r\n", 6), 6);
          swapped = false;
        }
        if (operation.starts_with("exchange ")) swapped = true;
      },
      false);
  ::close(writer);
  ASSERT_EQ(run.fault, "");
  EXPECT_FALSE(run.kept);
  EXPECT_EQ(scratch.read("DIR1"), "new line\r\nlate\r\n");
  EXPECT_EQ(entries(scratch.path()), Names{"DIR1"});
}

TEST(FileRewrite, WritesTheRestOfTheOldFileAsItStands) {
  ScratchDir scratch;
  scratch.write("DIR1", "one\r\ntwo\x1a after the end\r\nmore");
  FileRewrite rewrite(scratch.at("DIR1"));
  rewrite.write_line("ONE");
  rewrite.write_rest_of_old(8);
  EXPECT_TRUE(rewrite.commit());
  EXPECT_EQ(scratch.read("DIR1"), "ONE\r\n\x1a after the end\r\nmore");
}

// A report that is not there yet is made by the same rewrite: nothing under its name until
// commit, and nothing at all without it.
TEST(FileRewrite, MakesAMissingFileWhenAllowed) {
  ScratchDir scratch;
  {
    FileRewrite rewrite(HostPath(scratch.at("PIXTAL")), "PIXTAL", true);
    rewrite.write_line("report");
    EXPECT_EQ(entries(scratch.path()), Names{".PIXTAL.pixtal-new"});
  }
  EXPECT_EQ(entries(scratch.path()), Names{});
  {
    FileRewrite rewrite(HostPath(scratch.at("PIXTAL")), "PIXTAL", true);
    rewrite.write_line("report");
    EXPECT_TRUE(rewrite.commit());
  }
  EXPECT_EQ(scratch.read("PIXTAL"), "report\r\n");
  EXPECT_EQ(entries(scratch.path()), Names{"PIXTAL"});
  EXPECT_EQ(fault_of([&] { FileRewrite(HostPath(scratch.at("NONE")), "NONE", false); }),
            "cannot open NONE: " + std::string(std::strerror(ENOENT)));
}

TEST(RemoveLeftoverRewrites, RemovesOnlyTheProgramsOwnTemporaries) {
  ScratchDir scratch;
  for (const char* name : {".DIR1.pixtal-new", ".PIXTAL.pixtal-new", "DIR1", ".DIR1.swp",
                           ".pixtal-new", "DIR1.pixtal-new", ".DIR1.rewrite"})
    scratch.write(name, "x");
  remove_leftover_rewrites(HostPath(scratch.path()));
  EXPECT_EQ(entries(scratch.path()),
            (Names{".DIR1.rewrite", ".DIR1.swp", ".pixtal-new", "DIR1", "DIR1.pixtal-new"}));
}

}  // namespace
}  // namespace dos
