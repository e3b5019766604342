// The slot of each name of a store: an open-addressing table of slot numbers,
// each with its name's hash, probed linearly. A lookup hashes the name once
// and compares names only where the hashes agree; an insertion after a
// failed lookup reuses the place the lookup found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

using SlotIndex = std::uint32_t;

class NameIndex {
 public:
  // Where a name is, or where it would go.
  struct Probe {
    std::size_t at;
    std::uint32_t hash;
    bool found;
  };

  // names[slot] is the name of each slot in the table; they outlive it.
  explicit NameIndex(const std::deque<std::string>& names) : names(names) {}

  Probe find(std::string_view name) const;
  SlotIndex slotAt(const Probe& probe) const { return entries[probe.at].slot; }
  // Adds the slot where probe, a failed find of its name, points. names[slot]
  // holds the name by then.
  void insert(const Probe& probe, SlotIndex slot);
  void erase(std::string_view name);

 private:
  static constexpr SlotIndex kEmpty = UINT32_MAX;
  // The name is kept beside its slot, a view of names[slot], so that a
  // probe reads one entry and no more.
  struct Entry {
    std::uint32_t hash = 0;
    SlotIndex slot = kEmpty;
    std::string_view name;
  };

  static std::uint32_t hashOf(std::string_view name);
  std::size_t mask() const { return entries.size() - 1; }
  void grow();

  const std::deque<std::string>& names;
  std::vector<Entry> entries = std::vector<Entry>(16);
  std::size_t count = 0;
};

}  // namespace runtime
