#include "ast/arena.h"

namespace ast {

void* Arena::allocateInNewChunk(std::size_t size, std::size_t alignment) {
  // Large requests (long lists) get a chunk of their own.
  const std::size_t chunk = size + alignment > kChunkSize ? size + alignment : kChunkSize;
  chunks.push_back(Chunk{std::unique_ptr<std::byte[]>(new std::byte[chunk]), chunk});
  cursor = chunks.back().bytes.get();
  left = chunk;
  return allocate(size, alignment);
}

void Arena::reset() {
  if (chunks.empty()) return;
  chunks.resize(1);
  cursor = chunks.front().bytes.get();
  left = chunks.front().size;
}

}  // namespace ast
