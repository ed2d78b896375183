// A file a run means to rewrite, resolved once and checked once before anything changes: the host
// path its name leads to, the real file behind it, that file's identity when it was checked, and
// whether the run may replace it. The run then works on exactly that file, and before it replaces
// it makes sure that the name still leads there.
#pragma once

#include <string>

#include "files/dos_names.h"
#include "files/file_system.h"
#include "files/host_path.h"

namespace dos {

struct PlannedFile {
  std::string name;   // as the list gives it; every message shows it so
  HostPath path;      // the name resolved
  HostPath target;    // the real file: the path with every symbolic link followed
  FileStatus status;  // the real file's status when it was checked
  // Empty when the run may replace the file; else the fault that says why not ("cannot rewrite
  // <name>: <cause>"), raised only when the run would change the file.
  std::string refusal;

  bool may_rewrite() const { return refusal.empty(); }
};

// Resolves the name and checks the file it leads to. It must be an ordinary file, reached through a
// symbolic link only when the link was made by the running user or by the owner of the file it
// leads to (as the kernel's rule for links in shared folders has it); anything else is a Fault
// naming it. Then whether the run may replace it: the file and its folder writable by the running
// user, the file neither append-only nor immutable, its owner and group keepable. A name replaced
// while it is checked is checked again from its new state.
PlannedFile plan_file(const DosName& name);

// Plans the file again from its new state, when someone else put another file under its name (an
// editor saved over it); false, the plan as it was, when the file may not be planned now.
bool replan(PlannedFile& file);

// Whether the name still leads to the planned file (the same file on the same device); a look
// that fails but for a missing file is a Fault naming it.
bool still_planned(const PlannedFile& file);

}  // namespace dos
