// The lister started ahead, kept until its folder's turn.
#include "reporter/folder_listers.h"

#include "process/fault.h"

namespace {

std::unique_ptr<ProgramOutput> start_lister(const std::string& program,
                                            const std::string& file_template,
                                            std::string& failure) {
  // No shell: pixlst gets the template as its one argument.
  return ProgramOutput::start(program, {file_template}, failure);
}

}  // namespace

std::unique_ptr<ProgramOutput> FolderListers::take(const std::string& program,
                                                   const std::string& file_template) {
  if (ahead_ && ahead_program_ == program && ahead_template_ == file_template)
    return std::move(ahead_);
  ahead_.reset();
  std::string failure;
  std::unique_ptr<ProgramOutput> lister = start_lister(program, file_template, failure);
  if (!lister) fault(failure);
  return lister;
}

void FolderListers::start_ahead(const std::string& program, const std::string& file_template) {
  std::string failure;
  ahead_ = start_lister(program, file_template, failure);
  ahead_program_ = program;
  ahead_template_ = file_template;
}

void FolderListers::drop(const std::string& program, const std::string& file_template) {
  if (ahead_ && ahead_program_ == program && ahead_template_ == file_template) ahead_.reset();
}
