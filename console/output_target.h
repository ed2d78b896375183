// Where a console renderer's bytes go: an open file (the terminal or the log), or a string that a
// test reads. After a failed write nothing more is written: the error is kept for the program.
#pragma once

#include <string>

class OutputTarget {
 public:
  OutputTarget(int fd, std::string* sink) : fd_(fd), sink_(sink) {}

  // Sends the bytes and empties them.
  void send(std::string& bytes);
  // Whether the bytes go to the string rather than to the file.
  bool to_string() const { return sink_ != nullptr; }
  // The errno of the failed write; 0 while every write succeeded.
  int error() const { return error_; }

 private:
  int fd_;
  std::string* sink_;
  int error_ = 0;
};
