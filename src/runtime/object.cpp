/*
 * Backs the small-value pool with chunks chained through their first cell. It frees pooled values
 * without a virtual call, and provides the shared Null and the decimal text of integers.
 */
#include "runtime/object.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace runtime {

namespace detail {

constinit SmallPool smallPool;

void SmallPool::grow() {
  const std::size_t cells = nextChunkCells;
  // Chunk sizes double from 64 cells up to 4096 and stay at 4096 after that.
  if (nextChunkCells < 4096) nextChunkCells *= 2;
  Cell* chunk = new Cell[cells];
  // The header cell links back to the previous chunk so that the destructor can walk them all; the
  // loop starts at 1, so the header never enters the free list.
  chunk[0].chunk = {chunks, cells};
  chunks = chunk;
  for (std::size_t i = 1; i < cells; ++i) {
    chunk[i].next = freeList;
    freeList = &chunk[i];
  }
  // Nothing in it is handed out yet, the header included.
  poison(chunk, cells * sizeof(Cell));
}

SmallPool::~SmallPool() {
#ifdef SORVANE_ADDRESS_SANITIZER
  if (handedOut != 0) {
    std::fprintf(stderr, "SmallPool: leaked values, cells still handed out when the pool goes: %zu\n", handedOut);
    std::abort();
  }
#endif
  while (chunks != nullptr) {
    // The header is poisoned, so it is unpoisoned to read the cell count, then the whole chunk is
    // unpoisoned before delete[].
    unpoison(chunks, sizeof(Cell));
    const ChunkHeader header = chunks[0].chunk;
    unpoison(chunks, header.cells * sizeof(Cell));
    delete[] chunks;
    chunks = header.previous;
  }
  freeList = nullptr;
}

}  // namespace detail

static_assert(sizeof(Integer) <= detail::SmallPool::kCellSize);
static_assert(sizeof(Boolean) <= detail::SmallPool::kCellSize);

// Integers and booleans die by the million: free them without a virtual call.
void Object::destroy() const noexcept {
  switch (kind_) {
    case ObjectKind::Integer: {
      const auto* integer = static_cast<const Integer*>(this);
      // The destructor is called explicitly and the cell goes straight back to the pool, matching
      // Integer's operator new.
      integer->Integer::~Integer();
      detail::smallPool.deallocate(const_cast<Integer*>(integer));
      return;
    }
    case ObjectKind::Boolean: {
      const auto* boolean = static_cast<const Boolean*>(this);
      boolean->Boolean::~Boolean();
      detail::smallPool.deallocate(const_cast<Boolean*>(boolean));
      return;
    }
    case ObjectKind::Null:
    case ObjectKind::Error: break;
  }
  // Errors are freed by an ordinary delete through the virtual destructor.
  delete this;
}

const Null& Null::Instance() {
  static const Null instance;
  return instance;
}

std::string integerText(std::int64_t value) {
  // 24 bytes hold the 20 characters of the smallest int64, sign included.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Integer::String() const { return integerText(Value); }

}  // namespace runtime
