// Name resolution, the directory search and the whole-file operations on real folders.
#include "files/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/real_file_system.h"
#include "process/fault.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scratch.h"
#include "tests/support/time_zone.h"

namespace dos {
namespace {

using testing_support::ScratchDir;

// Runs a test inside a folder and goes back afterwards: relative DOS names start there.
class InFolder {
 public:
  // The member initializer runs before the body, so old_ holds the folder from before the chdir.
  // With a null buffer getcwd allocates one of the right size itself.
  explicit InFolder(const std::string& folder) : old_(getcwd(nullptr, 0)) {
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  // Members and locals are destroyed in reverse order, so an InFolder declared after its
  // ScratchDir leaves the folder before the ScratchDir goes.
  ~InFolder() {
    EXPECT_EQ(chdir(old_), 0);
    std::free(old_);
  }

 private:
  // Owned; getcwd allocates it with malloc, so it is released with free and not delete.
  char* old_;
};

using testing_support::TimeZone;

// Collects the reported names in search order. find_first() already stands on the first match, so
// found() is read before find_next() moves on; found() is valid only after a call that returned
// true, as it indexes the entry before next_. No match and a missing folder both give an empty
// list.
std::vector<std::string> search(std::string_view pattern) {
  std::vector<std::string> names;
  DirectorySearch found;
  for (bool more = found.find_first(pattern); more; more = found.find_next())
    names.push_back(found.found().name);
  return names;
}

using Names = std::vector<std::string>;

TEST(NameResolution, ResolvesEachComponentExactFirstThenFolded) {
  ScratchDir scratch;
  scratch.write("Pics/Pic.gif", "1");
  scratch.write("Pics/pic.gif", "2");
  scratch.write("Pics/PICX.GIF", "3");
  scratch.write("D:/a.txt", "4");
  scratch.make_dir("Pics/Art");
  InFolder in(scratch.path());
  const std::pair<const char*, const char*> cases[] = {
      {"pics\\pic.gif", "Pics/pic.gif"},  // the exact name wins
      {"PICS\\PIC.GIF", "Pics/Pic.gif"},  // no exact name: first case variant in byte order
      {"Pics/Pic.gif", "Pics/Pic.gif"},
      {"PICS/picx.gif", "Pics/PICX.GIF"},
      {"PICS\\ART", "Pics/Art"},
      {"PICS\\\\PIC.GIF", "Pics/Pic.gif"},  // doubled separators
      {"PICS\\", "Pics"},
      {"PICS\\..\\PICS\\PICX.GIF", "Pics/../Pics/PICX.GIF"},
      {".\\PICS\\PICX.GIF", "Pics/PICX.GIF"},
      {"PICS\\NEW.GIF", "Pics/NEW.GIF"},  // a new file keeps the program's spelling
      {"NEWDIR\\sub\\X.TXT", "NEWDIR/sub/X.TXT"},
      {"C:\\PICS\\PIC.GIF", "C:/PICS/PIC.GIF"},  // a drive letter is an ordinary name
      {"d:\\A.TXT", "D:/a.txt"},
      {"d:A.TXT", "D:/a.txt"},
      {"PIXTAL.$$1", "PIXTAL.$$1"},
      {"", ""},
  };
  // Compares the path text and not the file reached, so names that do not exist can be checked in
  // the same table.
  for (const auto& [dos_name, expected] : cases)
    EXPECT_EQ(resolve(dos_name).text(), expected) << dos_name;
}

TEST(NameResolution, StartsAtTheRootAfterALeadingSeparator) {
  ScratchDir scratch;
  scratch.write("Board/Main.Dir", "x");
  std::string backslashed = scratch.path();
  // Rewrites the host path with backslashes only, so the leading separator is a backslash too and
  // every folder on the way is split at one.
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(resolve(backslashed + "\\BOARD\\MAIN.DIR").text(), scratch.at("Board/Main.Dir"));
  EXPECT_EQ(resolve(scratch.path() + "/board/main.dir").text(), scratch.at("Board/Main.Dir"));
  // A lone separator has no components, and the result must still be the root and not the empty
  // path that an empty name gives.
  EXPECT_EQ(resolve("\\").text(), "/");
}

// A folder of every kind of entry a directory search has to sort out.
class SearchFolder : public ::testing::Test {
 protected:
  // The folder is made as Pics while the tests mostly ask for PICS, so the searches depend on
  // folding the folder name as well.
  void SetUp() override {
    // Several names are near misses for the patterns below: ABC.GI is one letter short of *.GIF,
    // PC.GIF lacks the middle letter of P?C, and B.GIF lacks the A of A*B.
    for (const char* name : {"PIC.GIF", "pic2.gif", "Other.Gif", "NOEXT", "LONGNAME.GIFX",
                             "VeryLongName.gif", "MY PIC.GIF", ".HIDDEN.GIF", "AXB.GIF", "ANY.GIF",
                             "B.GIF", "PC.GIF", "PIC.TXT", "ABC.GI"}) {
      scratch_.write(std::string("Pics/") + name, "data");
    }
    scratch_.make_dir("Pics/DIR.GIF");
    ASSERT_EQ(mkfifo(scratch_.at("Pics/X.GIF").c_str(), 0644), 0);
    // A relative link target counts from the folder that holds the link, so this one reaches
    // Pics/PIC.GIF.
    ASSERT_EQ(symlink("PIC.GIF", scratch_.at("Pics/LINK.GIF").c_str()), 0);
    // symlink() does not look at its target, so a link to a missing file can be made.
    ASSERT_EQ(symlink("GONE.GIF", scratch_.at("Pics/DANGLE.GIF").c_str()), 0);
    ASSERT_EQ(symlink("DIR.GIF", scratch_.at("Pics/DIRLINK.GIF").c_str()), 0);
  }

  // Must stay before in_: members are built in this order and in_ needs the path. The current
  // folder is therefore already the scratch folder when SetUp runs.
  ScratchDir scratch_;
  InFolder in_{scratch_.path()};
};

TEST_F(SearchFolder, FindsOrdinaryFilesByTheDosRules) {
  const std::pair<const char*, Names> cases[] = {
      {"PICS\\*.GIF",
       {"ANY.GIF", "AXB.GIF", "B.GIF", "LINK.GIF", "OTHER.GIF", "PC.GIF", "PIC.GIF", "PIC2.GIF"}},
      {"pics/*.gif",
       {"ANY.GIF", "AXB.GIF", "B.GIF", "LINK.GIF", "OTHER.GIF", "PC.GIF", "PIC.GIF", "PIC2.GIF"}},
      {"PICS\\P?C.GIF", {"PIC.GIF"}},
      {"PICS\\PIC?.GIF", {"PIC.GIF", "PIC2.GIF"}},
      {"PICS\\A*B.GIF", {"ANY.GIF", "AXB.GIF"}},
      {"PICS\\*", {"NOEXT"}},
      {"PICS\\*.*",
       {"ABC.GI", "ANY.GIF", "AXB.GIF", "B.GIF", "LINK.GIF", "NOEXT", "OTHER.GIF", "PC.GIF",
        "PIC.GIF", "PIC.TXT", "PIC2.GIF"}},
      {"PICS\\*.T*", {"PIC.TXT"}},
      {"PICS\\*.BMP", {}},
      {"NOFOLDER\\*.GIF", {}},
      // Without wildcards the one named file, whatever its form.
      {"PICS\\PIC.GIF", {"PIC.GIF"}},
      {"pics\\pic.gif", {"PIC.GIF"}},
      {"PICS\\PIC2.GIF", {"PIC2.GIF"}},
      {"PICS\\LINK.GIF", {"LINK.GIF"}},
      {"PICS\\VeryLongName.gif", {"VeryLongName.gif"}},
      {"PICS\\VERYLONGNAME.GIF", {"VeryLongName.gif"}},
      {"PICS\\LONGNAME.GIFX", {"LONGNAME.GIFX"}},
      {"PICS\\MY PIC.GIF", {"MY PIC.GIF"}},
      // Never yielded: hidden names, folders, FIFOs, links to nothing or to a folder.
      {"PICS\\.HIDDEN.GIF", {}},
      {"PICS\\DIR.GIF", {}},
      {"PICS\\X.GIF", {}},
      {"PICS\\DANGLE.GIF", {}},
      {"PICS\\DIRLINK.GIF", {}},
      {"PICS\\MISSING.GIF", {}},
      {"PICS\\", {}},
      {"PICS", {}},
      {"", {}},
  };
  // Comparing the vectors checks the order too. It follows the reported names, not the host
  // spelling: pic2.gif comes right after PIC.TXT as PIC2.GIF, since a dot sorts before 2.
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(search(pattern), expected) << pattern;
}

// found() gives the name as DOS shows it, while found_path() gives the spelling on the host, which
// is the one that reaches the file.
TEST_F(SearchFolder, GivesTheHostPathOfEachMatch) {
  DirectorySearch found;
  ASSERT_TRUE(found.find_first("PICS\\O*.GIF"));
  EXPECT_EQ(found.found().name, "OTHER.GIF");
  EXPECT_EQ(found.found_path().text(), "Pics/Other.Gif");
  EXPECT_FALSE(found.find_next());
  // Asking again after the end must stay false and not wrap round or step further.
  EXPECT_FALSE(found.find_next());

  // The same object starts a new search after an exhausted one. An absolute pattern gives an
  // absolute host path, with the real spelling of folder and file.
  ASSERT_TRUE(found.find_first(scratch_.path() + "/PICS/pic2.GIF"));
  EXPECT_EQ(found.found_path().text(), scratch_.at("Pics/pic2.gif"));
}

// In folder a, DUP.GIF is the exact name and comes first. In folder b nothing is spelled DUP.GIF,
// so byte order decides: Dup.gif precedes dup.gif because D (0x44) is below d (0x64).
TEST(DirectorySearch, ReportsEveryCaseVariantOfOneName) {
  ScratchDir scratch;
  scratch.write("a/dup.gif", "lower");
  scratch.write("a/DUP.GIF", "upper");
  scratch.write("a/EGG.GIF", "egg");
  scratch.write("b/dup.gif", "lower");
  scratch.write("b/Dup.gif", "mixed");
  DirectorySearch found;
  // Each under the name DOS shows; first the file that name resolution of that name reaches
  // (exact, else first in byte order), then the others in byte order.
  ASSERT_TRUE(found.find_first(scratch.path() + "/a/*.GIF"));
  EXPECT_EQ(found.found().name, "DUP.GIF");
  EXPECT_EQ(found.found_path().text(), scratch.at("a/DUP.GIF"));
  ASSERT_TRUE(found.find_next());
  EXPECT_EQ(found.found().name, "DUP.GIF");
  EXPECT_EQ(found.found_path().text(), scratch.at("a/dup.gif"));
  ASSERT_TRUE(found.find_next());
  EXPECT_EQ(found.found().name, "EGG.GIF");
  EXPECT_FALSE(found.find_next());
  ASSERT_TRUE(found.find_first(scratch.path() + "/b/*.GIF"));
  EXPECT_EQ(found.found_path().text(), scratch.at("b/Dup.gif"));
  ASSERT_TRUE(found.find_next());
  EXPECT_EQ(found.found().name, "DUP.GIF");
  EXPECT_EQ(found.found_path().text(), scratch.at("b/dup.gif"));
  EXPECT_FALSE(found.find_next());
}

TEST(DirectorySearch, NeverOpensAFifo) {
  ScratchDir scratch;
  ASSERT_EQ(mkfifo(scratch.at("X.GIF").c_str(), 0644), 0);
  scratch.write("Y.GIF", "y");
  std::string pattern = scratch.path() + "/*.GIF";
  // Opening the FIFO would block until a writer comes; the search must end on its own.
  auto names = std::async(std::launch::async, [&] { return search(pattern); });
  if (names.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    // Frees a search stuck in open(): a FIFO can be opened for writing without blocking only while
    // a reader has it open or waits in its open, else the call fails at once. This has to come
    // before FAIL, which returns from the test: the future of std::async waits for its thread when
    // destroyed, so a stuck search would hang the run.
    int writer = open(scratch.at("X.GIF").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    FAIL() << "the search opened the FIFO";
  }
  EXPECT_EQ(names.get(), Names{"Y.GIF"});
  // The same holds when the FIFO is named outright, without wildcards.
  EXPECT_EQ(search(scratch.path() + "/X.GIF"), Names{});
}

// The zone is fixed first, because DOS dates are in local time and the expected words below are
// for UTC.
TEST(DirectorySearch, FillsSizeDateTimeAndAttributes) {
  TimeZone utc("UTC0");
  ScratchDir scratch;
  scratch.write("SMALL.GIF", "12345");
  scratch.write("READONLY.GIF", "");
  int fd = open(scratch.at("HUGE.GIF").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 5368709120 is above 4294967296 (2^32), so a size cut to 32 bits would show as 1073741824.
  // ftruncate sets the length without writing the data.
  ASSERT_EQ(ftruncate(fd, 5368709120), 0);  // 5 GiB, sparse
  close(fd);
  // 1990-05-26 14:02:37 UTC; the odd second shows as 36.
  timespec times[2] = {{643730557, 0}, {643730557, 0}};
  // The first entry sets the access time and the second the modification time, which is the one
  // the search reports.
  ASSERT_EQ(utimensat(AT_FDCWD, scratch.at("SMALL.GIF").c_str(), times, 0), 0);
  // Done after the file is written, since 0444 takes away the owner's write bit. The attributes
  // then become 0x20 + 0x01 = 0x21.
  ASSERT_EQ(chmod(scratch.at("READONLY.GIF").c_str(), 0444), 0);

  DirectorySearch found;
  ASSERT_TRUE(found.find_first(scratch.path() + "/*.GIF"));
  EXPECT_EQ(found.found().name, "HUGE.GIF");
  EXPECT_EQ(found.found().size, 5368709120u);
  EXPECT_EQ(found.found().attributes, 0x20);
  ASSERT_TRUE(found.find_next());
  EXPECT_EQ(found.found().name, "READONLY.GIF");
  EXPECT_EQ(found.found().size, 0u);
  EXPECT_EQ(found.found().attributes, 0x21);
  ASSERT_TRUE(found.find_next());
  EXPECT_EQ(found.found().name, "SMALL.GIF");
  EXPECT_EQ(found.found().size, 5u);
  // 1990 is 10 years after 1980: (10 << 9) | (5 << 5) | 26 = 0x14BA.
  EXPECT_EQ(found.found().date, 0x14BA);
  // 14:02:37 packs as (14 << 11) | (2 << 5) | (37 / 2 = 18) = 0x7052.
  EXPECT_EQ(found.found().time, 0x7052);
  EXPECT_FALSE(found.find_next());
}

// A pattern counts as existing when at least one ordinary file matches it. The name under C: is
// false because the drive letter is looked up as a folder, and none is called that.
TEST_F(SearchFolder, FileExistsForOrdinaryFilesAndMatchingPatterns) {
  const std::pair<const char*, bool> cases[] = {
      {"PICS\\PIC.GIF", true},  {"pics\\pic.gif", true},      {"PICS\\*.GIF", true},
      {"PICS\\P*.*", true},     {"PICS\\*.BMP", false},       {"PICS", false},
      {"PICS\\DIR.GIF", false}, {"PICS\\X.GIF", false},       {"PICS\\.HIDDEN.GIF", false},
      {"PICS\\MISSING", false}, {"C:\\PICS\\PIC.GIF", false}, {"PICS\\VeryLongName.GIF", true},
  };
  for (const auto& [name, exists] : cases) EXPECT_EQ(file_exists(name), exists) << name;
}

TEST(FileOperations, LengthDeleteAndRenameResolveNames) {
  ScratchDir scratch;
  scratch.write("Board/Main.Dir", "12345");
  scratch.make_dir("Board/Sub");
  InFolder in(scratch.path());

  EXPECT_EQ(file_length("BOARD\\MAIN.DIR"), 5u);
  EXPECT_EQ(file_length("BOARD\\NONE.DIR"), std::nullopt);
  // A folder resolves but has no file length, so it gives nothing, like a missing name.
  EXPECT_EQ(file_length("BOARD\\SUB"), std::nullopt);

  // The target does not exist yet, so its last part keeps the spelling given here, while BOARD
  // resolves to the existing Board.
  EXPECT_TRUE(rename_file("board\\main.dir", "BOARD\\tempfile.$$$"));
  EXPECT_TRUE(scratch.exists("Board/tempfile.$$$"));
  EXPECT_FALSE(scratch.exists("Board/Main.Dir"));
  // Renamed back under a case variant: the existing spelling of the folder, the new one of the
  // file.
  EXPECT_TRUE(rename_file("BOARD\\TEMPFILE.$$$", "BOARD\\MAIN.DIR"));
  EXPECT_EQ(scratch.read("Board/MAIN.DIR"), "12345");

  // Cleared so that the ENOENT checked below can only come from this call.
  errno = 0;
  EXPECT_FALSE(rename_file("BOARD\\NONE.DIR", "BOARD\\OTHER.DIR"));
  EXPECT_EQ(errno, ENOENT);

  EXPECT_TRUE(delete_file("board\\main.DIR"));
  EXPECT_FALSE(scratch.exists("Board/MAIN.DIR"));
  errno = 0;
  // The file has just been deleted, so the name now resolves to a missing path and the deletion
  // reports that.
  EXPECT_FALSE(delete_file("BOARD\\MAIN.DIR"));
  EXPECT_EQ(errno, ENOENT);
}

// Only the last part is exempt from folding: WORK still becomes Work, but PIXTAL must not reach
// the script pixtal in it.
TEST(OwnFile, ResolvesTheFolderAndKeepsTheExactName) {
  ScratchDir scratch;
  scratch.write("Work/pixtal", "#!/bin/sh\n");
  InFolder in(scratch.path());
  EXPECT_EQ(own_file("PIXTAL").text(), "PIXTAL");
  EXPECT_EQ(own_file("WORK\\PIXTAL.$$1").text(), "Work/PIXTAL.$$1");
  EXPECT_EQ(resolve("WORK\\PIXTAL").text(), "Work/pixtal");  // other names still fold
  delete_own_file("WORK\\PIXTAL");                           // not there: nothing to do
  EXPECT_TRUE(scratch.exists("Work/pixtal"));
}

// Installs a file system for one test and puts the real one back.
class UsingFiles {
 public:
  // use_file_system() hands back the one in use until now, which is kept for the destructor.
  explicit UsingFiles(FileSystem& files) : old_(use_file_system(&files)) {}
  // Declare a UsingFiles after the file system it installs: it is then destroyed first, and the
  // installed pointer never outlives its object.
  ~UsingFiles() { use_file_system(old_); }

 private:
  FileSystem* old_;
};

TEST(Lookup, ADiskErrorIsAFaultAndAFolderThatMayNotBeReadHidesTheName) {
  ScratchDir scratch;
  scratch.write("Pics/Sun.gif", "x");
  InFolder in(scratch.path());
  RealFileSystem real;
  // PICS\\SUN.GIF: both exact look-ups fail (ENOENT), so both folders are read for variants: eight
  // operations, each folder's open, read and close, and the two exact look-ups.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Made afresh for each n, so that its count of operations starts again.
    FaultyFileSystem eio(real);
    eio.fail_at(n, EIO);
    UsingFiles use(eio);
    try {
      // Reached without a Fault only if the failing operation was a close; by then the entries
      // have been read, so the name still resolves.
      EXPECT_EQ(resolve("PICS\\SUN.GIF").text(), "Pics/Sun.gif");
      EXPECT_TRUE(eio.faulted().starts_with("close")) << eio.faulted();
    } catch (const Fault& fault) {
      // The other half of the check: a failed look-up, open or read must be a Fault, and a failed
      // close must not be.
      EXPECT_FALSE(eio.faulted().starts_with("close"));
      // The message carries the whole DOS name as the caller spelled it, not the host path or the
      // component that failed.
      EXPECT_EQ(std::string(fault.what()),
                "cannot look up PICS\\SUN.GIF: " + std::string(std::strerror(EIO)));
    }
  }
  FaultyFileSystem denied(real);
  denied.fail_at(3, EACCES);  // the read of the current folder, which holds Pics
  UsingFiles use(denied);
  // Without the listing no variant of PICS can be found, so both parts keep the program's spelling
  // although Pics/Sun.gif exists.
  EXPECT_EQ(resolve("PICS\\SUN.GIF").text(), "PICS/SUN.GIF");
  // Confirms that operation 3 was the folder read. If name resolution changes its order of
  // operations, the number above has to follow.
  EXPECT_EQ(denied.faulted(), "read_folder ");
}

}  // namespace
}  // namespace dos
