// The plan of the DIR files: resolved and checked once, their folders tried and tidied.
#include "board/dir_plan.h"

#include <set>

#include "files/file_rewrite.h"
#include "process/fault.h"

// Makes the plan with one entry per listed name, in order, and carries it through the run.
// Claiming folders and refusing unwritable changes read the plan as it stands and belong before
// for_each_planned, whose action may replace files.
void for_each_planned(DirPlan& plan, const std::function<void(dos::PlannedFile&)>& act) {
  std::vector<dos::FileStatus> checked;
  checked.reserve(plan.files.size());
  // Statuses are copied before the first act, since act receives entries it can modify and later
  // comparisons need them as planned.
  for (const dos::PlannedFile& file : plan.files) checked.push_back(file.status);
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (checked[k].same_file(checked[i])) {
        dos::replan(plan.files[i]);
        break;
      }
    }
    act(plan.files[i]);
  }
}

DirPlan plan_dir_files(const std::vector<std::string>& names) {
  DirPlan plan;
  plan.files.reserve(names.size());
  for (const std::string& name : names) plan.files.push_back(dos::plan_file(name));
  return plan;
}

void claim_dir_folders(const DirPlan& plan, dos::RunLock& lock) {
  std::set<std::string> tidied;
  for (const dos::PlannedFile& file : plan.files) {
    // Two DIR files in one folder lock and tidy it once.
    if (!tidied.insert(file.target.folder().text()).second) continue;
    // The named hold lasts to the end of the iteration, so leftovers are removed while the folder
    // is held.
    const dos::FolderHold hold = lock.hold_folder(file.target.folder(), dir_folder_name(file));
    dos::remove_leftover_rewrites(file.target.folder());
  }
}

void refuse_unwritable_changes(const DirPlan& plan,
                               const std::function<bool(const dos::PlannedFile&)>& would_change) {
  for (const dos::PlannedFile& file : plan.files)
    if (!file.may_rewrite() && would_change(file)) fault(file.refusal);
}

std::string dir_folder_name(const dos::PlannedFile& file) {
  return "DIR file " + file.name;
}
