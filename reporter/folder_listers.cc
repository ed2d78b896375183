// The listers started ahead, kept until their folders' turns.
#include "reporter/folder_listers.h"

#include "process/fault.h"

namespace {

// Keeps a queue of started listers in the order of the folders' turns. Taking and dropping look
// only at its front: a match on program and template is removed, anything else empties the queue.
// Starting ahead keeps the queue only while it equals the beginning of the coming templates, then
// fills it up.
std::unique_ptr<ProgramOutput> start_lister(const std::string& program,
                                            const std::string& file_template,
                                            std::string& failure) {
  // No shell: pixlst gets the template as its one argument.
  return ProgramOutput::start(program, {file_template}, failure);
}

}  // namespace

std::unique_ptr<ProgramOutput> FolderListers::take(const std::string& program,
                                                   const std::string& file_template) {
  if (!ahead_.empty() && ahead_.front().program == program &&
      ahead_.front().file_template == file_template) {
    std::unique_ptr<ProgramOutput> lister = std::move(ahead_.front().lister);
    ahead_.pop_front();
    // An empty pointer marks an early start that failed; the code below then tries once more, and
    // only that failure becomes the fault.
    if (lister) return lister;
  } else {
    // Out of step with the folders' turns: none of them is wanted.
    ahead_.clear();
  }
  std::string failure;
  std::unique_ptr<ProgramOutput> lister = start_lister(program, file_template, failure);
  if (!lister) fault(failure);
  return lister;
}

void FolderListers::start_ahead(const std::string& program,
                                std::span<const std::string> next_templates) {
  for (std::size_t k = 0; k < ahead_.size(); ++k) {
    if (k >= next_templates.size() || ahead_[k].program != program ||
        ahead_[k].file_template != next_templates[k]) {
      ahead_.clear();
      break;
    }
  }
  // With kAhead at 3, one lister queued and five templates given, k takes 1 and 2: the second and
  // third templates are started.
  for (std::size_t k = ahead_.size(); k < next_templates.size() && k < kAhead; ++k) {
    std::string failure;
    ahead_.push_back(
        {program, next_templates[k], start_lister(program, next_templates[k], failure)});
  }
}

void FolderListers::drop(const std::string& program, const std::string& file_template) {
  if (!ahead_.empty() && ahead_.front().program == program &&
      ahead_.front().file_template == file_template) {
    ahead_.pop_front();
  } else {
    ahead_.clear();
  }
}
