// Test support: a fresh scratch folder per test, whole-file helpers, and running the real
// executables with given standard input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder; removed when the test passed, kept (and
// named on standard error) when it failed.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string at(std::string_view name) const;
  // Writes a file (making its folders), relative to the scratch folder.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  void make_dir(std::string_view name) const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view bytes);

struct RunResult {
  int status = -1;     // exit status, or 128 + signal number
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs a program in `folder` with the arguments, `input` on standard input (then its end), and
// standard output and error captured. `environment` entries ("NAME=value") are added.
RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder, std::string_view input = {},
              const std::vector<std::string>& environment = {});

// The path of a built executable (pixtal, pixlst, pix-off).
std::string executable(std::string_view name);

// The shared corpus folder (../shared/corpus beside the source tree), or nothing where it is
// absent.
std::optional<std::string> corpus_dir();

// CR LF joined lines: lines({"a", "b"}) is "a\r\nb\r\n".
std::string crlf_lines(const std::vector<std::string>& lines);

// The lines of a text, split at LF with a CR before it dropped; a last line end makes no empty
// line. The reverse of crlf_lines, and it reads a transcript's LF lines too.
std::vector<std::string> text_lines(std::string_view text);

// A transcript (a log) less its opening line, which names the program, its version and the local
// date and time ("pixtal 2.0, 2026-12-30 13:16:57 UTC") and is checked by that pattern: a test
// failure when it is not there. The rest is the same run after run.
std::string without_run_heading(std::string_view transcript);

// The text without its line ends (CR and LF): a transcript breaks a line longer than 80 columns.
std::string without_line_ends(std::string_view text);

}  // namespace testing_support
