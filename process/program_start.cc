// Starting a program: posix_spawn with one descriptor as its standard output.
#include "process/program_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// One function spawns a program with the caller's environment and one descriptor copied onto its
// standard output; the other turns what a later waitpid reports into a single number.
extern char** environ;

int start_program(const std::string& program, const std::vector<std::string>& arguments, int output,
                  pid_t& child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  // posix_spawn returns the error number itself, so the caller passes that to strerror and not
  // errno.
  int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int exit_status(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // Signal 9 (SIGKILL) gives 137.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return wait_status;
}
