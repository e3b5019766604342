#include "evaluator/object.h"

#include <charconv>
#include <memory>
#include <new>
#include <vector>

namespace evaluator {

namespace {

// Free list of equal-sized cells for the values made at every step. Cells
// are reused, never returned; chunks stay reachable from the list of chunks.
// Sanitizer builds bypass it so that every value is a real allocation.
class SmallPool {
 public:
  static constexpr std::size_t kCellSize = 32;
  static constexpr std::size_t kCellsPerChunk = 4096;

  void* allocate() {
#ifdef SORVANE_NO_POOL
    return ::operator new(kCellSize);
#else
    if (freeList == nullptr) grow();
    Cell* cell = freeList;
    freeList = cell->next;
    return cell;
#endif
  }

  void deallocate(void* memory) {
#ifdef SORVANE_NO_POOL
    ::operator delete(memory);
#else
    auto* cell = static_cast<Cell*>(memory);
    cell->next = freeList;
    freeList = cell;
#endif
  }

 private:
  union Cell {
    Cell* next;
    alignas(std::max_align_t) unsigned char bytes[kCellSize];
  };

  void grow() {
    chunks.emplace_back(new Cell[kCellsPerChunk]);
    Cell* chunk = chunks.back().get();
    for (std::size_t i = 0; i < kCellsPerChunk; ++i) {
      chunk[i].next = freeList;
      freeList = &chunk[i];
    }
  }

  Cell* freeList = nullptr;
  std::vector<std::unique_ptr<Cell[]>> chunks;
};

SmallPool& pool() {
  // Never destroyed: values may still be released during static destruction.
  static SmallPool* instance = new SmallPool();
  return *instance;
}

}  // namespace

static_assert(sizeof(Integer) <= SmallPool::kCellSize);
static_assert(sizeof(Boolean) <= SmallPool::kCellSize);

void* Integer::operator new(std::size_t) { return pool().allocate(); }
void Integer::operator delete(void* memory, std::size_t) { pool().deallocate(memory); }
void* Boolean::operator new(std::size_t) { return pool().allocate(); }
void Boolean::operator delete(void* memory, std::size_t) { pool().deallocate(memory); }

const Null& Null::Instance() {
  static const Null* instance = new Null();
  return *instance;
}

std::string integerText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Integer::String() const { return integerText(Value); }

}  // namespace evaluator
