// The list slots of a run.
#include "reporter/run_state.h"

#include "common/fault.h"

std::string& ListSlots::slot(int n) {
  if (n < 1 || n > kSlots)
    fault("list slot " + std::to_string(n) + " is outside 1 to " + std::to_string(kSlots));
  return slots_[static_cast<std::size_t>(n - 1)];
}

void ListSlots::empty_slots() {
  for (int n = 1; n <= list_count_ && n <= kSlots; ++n) slots_[static_cast<std::size_t>(n - 1)].clear();
}
