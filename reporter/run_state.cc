// The list slots of a run.
#include "reporter/run_state.h"

#include "common/fault.h"

// Keeps strings in a vector that grows when the list count passes its size; callers number slots
// from 1, so slot n is element n - 1.
void ListSlots::count_up() {
  ++list_count_;
  if (list_count_ > static_cast<int>(slots_.size()))
    slots_.resize(static_cast<std::size_t>(list_count_));
}

std::string& ListSlots::slot(int n) {
  if (n < 1 || n > static_cast<int>(slots_.size()))
    fault("list slot " + std::to_string(n) + " is outside 1 to " + std::to_string(slots_.size()));
  return slots_[static_cast<std::size_t>(n - 1)];
}

void ListSlots::empty_slots() {
  // Clears the text only; the count and the vector's size stay.
  for (int n = 1; n <= list_count_ && n <= static_cast<int>(slots_.size()); ++n)
    slots_[static_cast<std::size_t>(n - 1)].clear();
}
