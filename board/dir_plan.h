// The plan of a run over the DIR files of a list, made once before anything changes: each DIR file
// resolved and checked once (files/planned_file.h), and each folder found free of another run and
// tidied of the temporary files a killed rewrite left there. The phases then act on exactly these
// files. No folder stays open: a folder is locked again while a file in it is rewritten.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/planned_file.h"
#include "files/run_lock.h"

struct DirPlan {
  std::vector<dos::PlannedFile> files;  // in list order
};

// Plans the DIR files of the list (names as the list gives them). A file that cannot be planned is
// a Fault naming it, raised before anything is changed.
DirPlan plan_dir_files(const std::vector<std::string>& names);

// Acts on the plan's files in list order. A file that an earlier line of the list also names (the
// same name twice, two spellings, a link and its target) is planned anew before its turn: the
// earlier line's rewrite has put a new file in its place, which is no stranger's.
void for_each_planned(DirPlan& plan, const std::function<void(dos::PlannedFile&)>& act);

// Before a run changes anything: each folder of the plan is free of another run (else Busy) and
// loses the temporary files that a killed rewrite left there. No folder stays locked.
void claim_dir_folders(const DirPlan& plan, dos::RunLock& lock);

// A first pass over the files the run may not replace: the first of them, in list order, that the
// run would change (`would_change` reads it and tells) is refused by its Fault, before any file is
// changed. A file the run would leave as it is needs no write permission.
void refuse_unwritable_changes(const DirPlan& plan,
                               const std::function<bool(const dos::PlannedFile&)>& would_change);

// The name of a DIR file's folder in the lock's messages.
std::string dir_folder_name(const dos::PlannedFile& file);
