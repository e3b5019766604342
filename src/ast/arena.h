// Arena: the memory of one syntax tree. Nodes are placed one after another
// in large chunks and all freed at once with the tree, so a tree of millions
// of nodes costs no allocation per node and no walk to free it, however deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ast {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Only objects with nothing to clean up live here: the arena never runs
  // destructors.
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>);
    return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  // Drops everything made so far and keeps the first chunk for what comes
  // next: one arena serves statement after statement.
  void reset();

  // alignment is a power of two, as every alignof is.
  void* allocate(std::size_t size, std::size_t alignment) {
    const auto address = reinterpret_cast<std::uintptr_t>(cursor);
    const std::size_t padding = (0 - address) & (alignment - 1);
    if (cursor == nullptr || padding + size > left) return allocateInNewChunk(size, alignment);
    std::byte* result = cursor + padding;
    cursor = result + size;
    left -= padding + size;
    return result;
  }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;

  void* allocateInNewChunk(std::size_t size, std::size_t alignment);

  struct Chunk {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size;
  };
  std::vector<Chunk> chunks;
  std::byte* cursor = nullptr;
  std::size_t left = 0;
};

// A growable list of child pointers whose storage is in an arena.
template <class T>
class List {
 public:
  void append(Arena& arena, T* item) {
    if (count == capacity) grow(arena);
    items[count++] = item;
  }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  T* operator[](std::size_t i) const { return items[i]; }
  T* front() const { return items[0]; }
  T* const* begin() const { return items; }
  T* const* end() const { return items + count; }

 private:
  void grow(Arena& arena) {
    const std::size_t larger = capacity == 0 ? 4 : capacity * 2;
    auto** fresh = static_cast<T**>(arena.allocate(larger * sizeof(T*), alignof(T*)));
    for (std::size_t i = 0; i < count; ++i) fresh[i] = items[i];
    items = fresh;
    capacity = larger;
  }

  T** items = nullptr;
  std::size_t count = 0;
  std::size_t capacity = 0;
};

}  // namespace ast
