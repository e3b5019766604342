// The pool of integer and boolean cells: cells handed out whole and apart, a
// freed cell handed out again, every chunk given back when the pool goes.
// Under AddressSanitizer, a cell that is not handed out cannot be touched,
// and a value still alive when the pool goes is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "runtime/object.h"

// The pool takes its chunks as arrays: count the arrays alive.
namespace {
std::size_t arraysAlive = 0;
}

void* operator new[](std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    ++arraysAlive;
    return memory;
  }
  throw std::bad_alloc();
}
void operator delete[](void* memory) noexcept {
  if (memory != nullptr) --arraysAlive;
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept { operator delete[](memory); }

namespace {

using runtime::detail::SmallPool;

// More than the first chunks hold, so that the pool grows a few times.
constexpr std::size_t kManyCells = 1000;

TEST(SmallPool, HandsOutWholeAlignedCellsThatDoNotOverlap) {
  SmallPool pool;
  std::vector<unsigned char*> cells;
  for (std::size_t i = 0; i < kManyCells; ++i) {
    auto* cell = static_cast<unsigned char*>(pool.allocate());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cell) % alignof(std::max_align_t), 0u) << i;
    // Every byte of the cell is the caller's: fill it with the cell's number.
    std::memset(cell, static_cast<int>(i % 251), SmallPool::kCellSize);
    cells.push_back(cell);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t byte = 0; byte < SmallPool::kCellSize; ++byte) {
      ASSERT_EQ(cells[i][byte], i % 251) << "cell " << i << ", byte " << byte;
    }
  }
  std::vector<unsigned char*> sorted = cells;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), SmallPool::kCellSize);
  }
  for (unsigned char* cell : cells) pool.deallocate(cell);
}

TEST(SmallPool, HandsAFreedCellOutAgainBeforeGrowing) {
  SmallPool pool;
  void* first = pool.allocate();
  void* second = pool.allocate();
  const std::size_t arraysBefore = arraysAlive;
  pool.deallocate(first);
  EXPECT_EQ(pool.allocate(), first);
  pool.deallocate(second);
  pool.deallocate(first);
  // However many times values come and go, the memory stays the same.
  for (int round = 0; round < 10000; ++round) {
    void* cell = pool.allocate();
    pool.deallocate(cell);
  }
  EXPECT_EQ(arraysAlive, arraysBefore);
}

TEST(SmallPool, GivesBackEveryChunkWhenItGoes) {
  const std::size_t arraysBefore = arraysAlive;
  {
    SmallPool pool;
    std::vector<void*> cells;
    for (std::size_t i = 0; i < kManyCells; ++i) cells.push_back(pool.allocate());
    EXPECT_GT(arraysAlive, arraysBefore + 1);
    for (void* cell : cells) pool.deallocate(cell);
  }
  EXPECT_EQ(arraysAlive, arraysBefore);
}

#ifdef SORVANE_ADDRESS_SANITIZER

bool poisoned(const void* memory) { return __asan_region_is_poisoned(const_cast<void*>(memory), 1) != nullptr; }
bool wholeCellUsable(const void* cell) {
  return __asan_region_is_poisoned(const_cast<void*>(cell), SmallPool::kCellSize) == nullptr;
}

TEST(SmallPoolPoisoning, OnlyHandedOutCellsCanBeTouched) {
  SmallPool pool;
  auto* cell = static_cast<unsigned char*>(pool.allocate());
  EXPECT_TRUE(wholeCellUsable(cell));
  // Around the one cell handed out: a free cell or the chunk's header below,
  // a free cell or the end of the chunk above.
  EXPECT_TRUE(poisoned(cell - 1));
  EXPECT_TRUE(poisoned(cell + SmallPool::kCellSize));

  pool.deallocate(cell);
  std::size_t poisonedBytes = 0;
  for (std::size_t byte = 0; byte < SmallPool::kCellSize; ++byte) poisonedBytes += poisoned(cell + byte) ? 1 : 0;
  EXPECT_EQ(poisonedBytes, SmallPool::kCellSize);

  EXPECT_EQ(pool.allocate(), cell);
  EXPECT_TRUE(wholeCellUsable(cell));
  pool.deallocate(cell);
}

// Read through a pointer the compiler cannot see the end of.
std::int64_t readValue(const runtime::Integer* integer) {
  const volatile std::int64_t value = integer->Value;
  return value;
}

TEST(SmallPoolPoisoningDeathTest, ReadingAFreedValueIsReported) {
  runtime::ObjectRef value = runtime::makeInteger(42);
  const auto* integer = static_cast<const runtime::Integer*>(value.get());
  EXPECT_EQ(readValue(integer), 42);
  value = runtime::ObjectRef();
  EXPECT_DEATH(readValue(integer), "AddressSanitizer: use-after-poison");
}

TEST(SmallPoolPoisoningDeathTest, AValueAliveWhenThePoolGoesIsReported) {
  EXPECT_DEATH(
      {
        SmallPool pool;
        pool.allocate();
      },
      "SmallPool: leaked values, cells still handed out when the pool goes: 1\n");
}

#endif

}  // namespace
