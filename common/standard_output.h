// Text written to standard output: through a large buffer when it is a file or a pipe (written in
// blocks, the rest at the end), each piece at once when it is a terminal. Write errors are not
// reported.
#pragma once

#include <string>
#include <string_view>

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void write(std::string_view bytes) = 0;
};

class StandardOutput : public TextOutput {
 public:
  StandardOutput();
  ~StandardOutput() override;  // writes what is left
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(std::string_view bytes) override;
  void flush();

 private:
  bool terminal_;
  std::string buffer_;
};
