// PIXTAL.BAD and PIXTAL.DUP: a run writes its own under work names and puts them in place only at
// its good end (the reports written), so the last good run's lists stand, whatever ends a run
// before that: a fault, a kill, a full disk, a missing picture folder.
#pragma once

#include <string_view>

struct RunList {
  std::string_view name;       // the list the sysop reads
  std::string_view work_file;  // where this run makes it
};

inline constexpr RunList kBadList{"PIXTAL.BAD", "PIXTAL.$$4"};
inline constexpr RunList kDuplicateList{"PIXTAL.DUP", "PIXTAL.$$5"};
inline constexpr RunList kRunLists[] = {kBadList, kDuplicateList};
