// Text written to standard output: through a large buffer when it is a file or a pipe (written in
// blocks, the rest at the end), each piece at once when it is a terminal. The first write error
// (a full disk) is kept for the program to report; what comes after it is dropped.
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
  // The errno of the first write that failed, or 0.
  int error() const { return error_; }

 private:
  void put(std::string_view bytes);
  bool terminal_;
  std::string buffer_;
  int error_ = 0;
};
