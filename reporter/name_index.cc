#include "reporter/name_index.h"

#include <algorithm>

void NameIndex::add(const PictureRecord& record) {
  Entry entry{};
  if (PackedRecord::pack(record, entry.record))
    entry.record.date |= kUsual;
  else
    entry.record.name = name_number(record.filename);
  if (sorted_ && !entries_.empty() && entries_.back().record.name > entry.record.name)
    sorted_ = false;
  entries_.push_back(entry);
}

void NameIndex::sort() {
  if (sorted_) return;
  // Equal names in any order: a name of more than one record is answered by the store.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.record.name < b.record.name; });
  sorted_ = true;
  next_ = 0;
}

std::size_t NameIndex::first_at_or_above(std::uint64_t name) {
  sort();
  // DIR files list their pictures mostly in name order: the name is often a few entries on from
  // the last one, where a few steps are cheaper than a search.
  std::size_t at = next_;
  if (at == 0 || entries_[at - 1].record.name < name) {
    for (int steps = 0; steps < 4 && at < entries_.size() && entries_[at].record.name < name;
         ++steps)
      ++at;
    if (at == entries_.size() || entries_[at].record.name >= name) return next_ = at;
  }
  const auto found =
      std::lower_bound(entries_.begin(), entries_.end(), name,
                       [](const Entry& e, std::uint64_t n) { return e.record.name < n; });
  return next_ = static_cast<std::size_t>(found - entries_.begin());
}

void NameIndex::remove(std::uint64_t name) {
  for (auto at = entries_.begin() + static_cast<std::ptrdiff_t>(first_at_or_above(name));
       at != entries_.end() && at->record.name == name; ++at) {
    if (!at->removed()) ++removed_;
    at->record.date |= kRemoved;
  }
}

NameIndex::Found NameIndex::find(std::uint64_t name, PictureRecord& record) {
  const Entry* found = nullptr;
  for (auto at = entries_.begin() + static_cast<std::ptrdiff_t>(first_at_or_above(name));
       at != entries_.end() && at->record.name == name; ++at) {
    if (at->removed()) continue;
    // Which was stored first the store knows.
    if (found) return Found::in_store;
    found = &*at;
  }
  if (!found) return Found::none;
  if (!found->usual()) return Found::in_store;
  found->record.unpack(record);
  return Found::record;
}

std::vector<std::uint64_t> NameIndex::repeated() {
  sort();
  std::vector<std::uint64_t> names;
  std::size_t kept = 0;  // records of the name at hand not removed
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0 && entries_[i].record.name != entries_[i - 1].record.name) kept = 0;
    if (!entries_[i].removed() && ++kept == 2) names.push_back(entries_[i].record.name);
  }
  return names;
}
