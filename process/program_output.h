// A program started without a shell with its standard output on a pipe, so that its output is
// read as it is written, and its exit status taken once that output has ended.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "process/byte_source.h"

class ProgramOutput : public dos::ByteSource {
 public:
  // Starts the program (a path, as find_program gives it) with the arguments, standard input and
  // error inherited. Nothing when it cannot be started; `failure` then says why, as the Fault
  // "cannot start <program>: <cause>" would.
  static std::unique_ptr<ProgramOutput> start(const std::string& program,
                                              const std::vector<std::string>& arguments,
                                              std::string& failure);
  // A program that is still running is ended and waited for.
  ~ProgramOutput() override;
  ProgramOutput(const ProgramOutput&) = delete;
  ProgramOutput& operator=(const ProgramOutput&) = delete;

  std::int64_t read(char* data, std::size_t size) override;
  // Closes the output and waits for the program's end: its exit status, 128 + the signal number
  // when a signal ended it. Called once its output has been read to the end.
  int wait();

 private:
  ProgramOutput(std::string program, pid_t pid, int output);

  std::string program_;
  pid_t pid_ = -1;
  int output_ = -1;
};
