// The store's index of names: whatever the order of insertions and erasures,
// every name still in it is found at its slot and no other name is.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>

#include "runtime/name_index.h"

namespace {

std::string nameFor(std::uint32_t n) {
  std::string name;
  do {
    name += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n != 0);
  return name;
}

TEST(NameIndex, FindsWhatIsLeftAfterInsertionsAndErasures) {
  std::deque<std::string> names;
  runtime::NameIndex index(names);
  std::map<std::string, runtime::SlotIndex> model;
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const std::string name = nameFor(random() % 3000);
    const runtime::NameIndex::Probe probe = index.find(name);
    const auto known = model.find(name);
    ASSERT_EQ(probe.found, known != model.end()) << name;
    if (probe.found) {
      ASSERT_EQ(index.slotAt(probe), known->second) << name;
      // Erase about half of what is met again, so that holes open among
      // entries that collided.
      if (random() % 2 == 0) {
        index.erase(name);
        model.erase(known);
      }
      continue;
    }
    const auto slot = static_cast<runtime::SlotIndex>(names.size());
    names.push_back(name);
    index.insert(probe, slot);
    model.emplace(name, slot);
  }
  for (std::uint32_t n = 0; n < 3000; ++n) {
    const std::string name = nameFor(n);
    const runtime::NameIndex::Probe probe = index.find(name);
    const auto known = model.find(name);
    ASSERT_EQ(probe.found, known != model.end()) << name;
    if (probe.found) {
      EXPECT_EQ(index.slotAt(probe), known->second) << name;
    }
  }
}

}  // namespace
