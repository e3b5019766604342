#include "ast/arena.h"

namespace ast {

void* Arena::allocate(std::size_t size, std::size_t alignment) {
  const auto address = reinterpret_cast<std::uintptr_t>(cursor);
  const std::size_t padding = (alignment - address % alignment) % alignment;
  if (cursor == nullptr || padding + size > left) {
    // Large requests (long lists) get a chunk of their own.
    const std::size_t chunk = size + alignment > kChunkSize ? size + alignment : kChunkSize;
    chunks.emplace_back(new std::byte[chunk]);
    cursor = chunks.back().get();
    left = chunk;
    return allocate(size, alignment);
  }
  std::byte* result = cursor + padding;
  cursor = result + size;
  left -= padding + size;
  return result;
}

}  // namespace ast
