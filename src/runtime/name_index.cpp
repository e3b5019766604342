#include "runtime/name_index.h"

#include <cstring>

namespace runtime {

namespace {

template <class Word>
std::uint64_t load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

// Names are short: eight bytes at a time, each word mixed in with one
// multiplication, rather than one multiplication per byte. The hash only has
// to be the same for the same bytes on one machine.
std::uint32_t NameIndex::hashOf(std::string_view name) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const char* bytes = name.data();
  std::size_t left = name.size();
  std::uint64_t hash = left * kMix;
  for (; left >= 8; left -= 8, bytes += 8) {
    hash = (hash ^ load<std::uint64_t>(bytes)) * kMix;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  if (left & 4) {
    tail = load<std::uint32_t>(bytes);
    bytes += 4;
  }
  if (left & 2) {
    tail = (tail << 16) | load<std::uint16_t>(bytes);
    bytes += 2;
  }
  if (left & 1) tail = (tail << 8) | static_cast<unsigned char>(*bytes);
  hash = (hash ^ tail) * kMix;
  hash ^= hash >> 32;
  return static_cast<std::uint32_t>(hash);
}

NameIndex::Probe NameIndex::find(std::string_view name) const {
  const std::uint32_t hash = hashOf(name);
  for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
    const Entry& entry = entries[at];
    if (entry.slot == kEmpty) return {at, hash, false};
    if (entry.hash == hash && entry.name == name) return {at, hash, true};
  }
}

void NameIndex::insert(const Probe& probe, SlotIndex slot) {
  entries[probe.at] = {probe.hash, slot, names[slot]};
  // At most half full, so that probes stay short and always end.
  if (++count * 2 > entries.size()) grow();
}

void NameIndex::grow() {
  std::vector<Entry> old(entries.size() * 2);
  old.swap(entries);
  for (const Entry& entry : old) {
    if (entry.slot == kEmpty) continue;
    std::size_t at = entry.hash & mask();
    while (entries[at].slot != kEmpty) at = (at + 1) & mask();
    entries[at] = entry;
  }
}

// Backward-shift deletion: the entries after the hole that would no longer
// be reached move into it, so no probe ever stops short of its name.
void NameIndex::erase(std::string_view name) {
  const Probe probe = find(name);
  if (!probe.found) return;
  std::size_t hole = probe.at;
  for (std::size_t next = (hole + 1) & mask(); entries[next].slot != kEmpty; next = (next + 1) & mask()) {
    const std::size_t home = entries[next].hash & mask();
    // The entry at next may fill the hole if its home is not in (hole, next].
    const bool homeInBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeInBetween) continue;
    entries[hole] = entries[next];
    hole = next;
  }
  entries[hole] = Entry{};
  --count;
}

}  // namespace runtime
