#include "ast/arena.h"

namespace ast {

void* Arena::allocateInNewChunk(std::size_t size, std::size_t alignment) {
  // Large requests (long lists) get a chunk of their own.
  const std::size_t chunk = size + alignment > kChunkSize ? size + alignment : kChunkSize;
  chunks.emplace_back(new std::byte[chunk]);
  cursor = chunks.back().get();
  left = chunk;
  return allocate(size, alignment);
}

}  // namespace ast
