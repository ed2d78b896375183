// A listing while another process swaps a file: a GIF replaced by a FIFO (or a folder) at any
// operation of a run of pixlst, through the file seam. The run always ends, lists every other
// file as before, and never takes what is in the GIF's place for a picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "lister/listing.h"
#include "process/standard_output.h"
#include "tests/support/faulty_run.h"
#include "tests/support/gif_files.h"
#include "tests/support/scratch.h"

namespace {

using testing_support::gif_bytes;
using testing_support::ScratchDir;

// Three whole GIFs of one date, so that the lines of two boards are the same.
void write_pictures(const ScratchDir& scratch) {
  for (const char* name : {"A.GIF", "B.GIF", "C.GIF"}) {
    scratch.write(name, gif_bytes(640, 480));
    const timespec times[2] = {{644220000, 0}, {644220000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, scratch.at(name).c_str(), times, 0), 0);
  }
}

int pixlst_program() {
  StandardOutput out;
  const int status = run_lister({"*.GIF"}, out);
  out.flush();
  return status;
}

std::string line_of(const std::string& output, const std::string& name) {
  const std::size_t at = output.find("\r\n" + name + " ");
  if (at == std::string::npos) return "";
  return output.substr(at + 2, output.find("\r\n", at + 2) - at - 2);
}

struct Swap {
  const char* what;
  bool (*make)(const std::string& path);  // makes what takes the GIF's place; true when made
};

const Swap kSwaps[] = {
    {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
    {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
};

TEST(SwappedFile, AGifReplacedAtAnyOperationNeverStopsTheRun) {
  ScratchDir counting;
  write_pictures(counting);
  const testing_support::FaultyRun whole =
      testing_support::run_faulty(pixlst_program, counting.path(), "", {});
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.operations, 3);
  const std::string a_line = line_of(whole.output, "A.GIF");
  const std::string c_line = line_of(whole.output, "C.GIF");
  ASSERT_FALSE(a_line.empty());

  for (const Swap& swap : kSwaps) {
    for (std::int64_t at = 1; at <= whole.operations; ++at) {
      SCOPED_TRACE(std::string(swap.what) + " at operation " + std::to_string(at));
      ScratchDir scratch;
      write_pictures(scratch);
      const std::string b_path = scratch.at("B.GIF");
      const testing_support::FaultyRun run = testing_support::run_faulty(
          pixlst_program, scratch.path(), "", {}, [&](std::int64_t n, const std::string&) {
            if (n != at) return;
            // Another process's change, so not through the file seam.
            if (std::remove(b_path.c_str()) != 0 || !swap.make(b_path)) _exit(99);
          });
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(line_of(run.output, "A.GIF"), a_line);
      EXPECT_EQ(line_of(run.output, "C.GIF"), c_line);
      // B.GIF as it was, or not at all: what took its place is no file.
      const std::string b_line = line_of(run.output, "B.GIF");
      if (!b_line.empty()) {
        EXPECT_EQ(b_line, line_of(whole.output, "B.GIF"));
      }
      const std::string count = b_line.empty() ? "2 files listed." : "3 files listed.";
      EXPECT_TRUE(run.output.ends_with("\r\n\r\n" + count + "\r\n")) << run.output;
    }
  }
}

}  // namespace
