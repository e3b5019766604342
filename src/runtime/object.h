// Values: immutable, shared by an intrusive (non-atomic) reference count.
// Integers and booleans come from a free-list pool, so making one per
// operation stays cheap; the one Null value is shared and costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/poison.h"

namespace runtime {

using ObjectType = std::string_view;

namespace detail {

// Free list of equal-sized cells for the integers and booleans made at every
// step. Cells are reused, never returned to the system until the pool goes.
// Under AddressSanitizer every cell not handed out is poisoned, so a read or
// write of a freed value is reported as a use after poison.
class SmallPool {
 public:
  static constexpr std::size_t kCellSize = 32;

  constexpr SmallPool() = default;
  SmallPool(const SmallPool&) = delete;
  SmallPool& operator=(const SmallPool&) = delete;
  // At exit, when no value is left. Under AddressSanitizer a cell still
  // handed out then is a leaked value: LeakSanitizer cannot see it inside a
  // chunk, so the pool reports it and aborts.
  ~SmallPool();

  void* allocate() {
    if (freeList == nullptr) grow();
    Cell* cell = freeList;
    unpoison(cell, sizeof(Cell));
    freeList = cell->next;
#ifdef SORVANE_ADDRESS_SANITIZER
    ++handedOut;
#endif
    return cell;
  }

  void deallocate(void* memory) noexcept {
    Cell* cell = ::new (memory) Cell;  // the value's storage is a free cell again
    cell->next = freeList;
    freeList = cell;
    poison(cell, sizeof(Cell));
#ifdef SORVANE_ADDRESS_SANITIZER
    --handedOut;
#endif
  }

 private:
  union Cell;
  struct ChunkHeader {
    Cell* previous;
    std::size_t cells;
  };
  // The first cell of each chunk is its header, never handed out.
  union Cell {
    Cell* next;
    ChunkHeader chunk;
    alignas(std::max_align_t) unsigned char bytes[kCellSize];
  };

  void grow();

  Cell* freeList = nullptr;
  Cell* chunks = nullptr;  // the newest chunk
  std::size_t nextChunkCells = 64;  // small at first: a short run stays cheap
#ifdef SORVANE_ADDRESS_SANITIZER
  std::size_t handedOut = 0;
#endif
};

extern SmallPool smallPool;

}  // namespace detail

inline constexpr ObjectType INTEGER_OBJ = "INTEGER";
inline constexpr ObjectType BOOLEAN_OBJ = "BOOLEAN";
inline constexpr ObjectType NULL_OBJ = "NULL";
inline constexpr ObjectType ERROR_OBJ = "ERROR";

// Internal tag, so the evaluator can test a kind without comparing strings.
enum class ObjectKind : std::uint8_t { Integer, Boolean, Null, Error };

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual std::string String() const = 0;
  virtual ObjectType Type() const = 0;

  ObjectKind kind() const { return kind_; }

  void retain() const noexcept { ++refs_; }
  void release() const noexcept {
    if (--refs_ == 0) destroy();
  }

 protected:
  explicit Object(ObjectKind kind, std::size_t refs = 0) : refs_(refs), kind_(kind) {}
  virtual ~Object() = default;

 private:
  void destroy() const noexcept;

  mutable std::size_t refs_;
  const ObjectKind kind_;
};

// An owning handle on a shared value.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : ptr(object) {
    if (ptr != nullptr) ptr->retain();
  }
  Ref(const Ref& other) : ptr(other.ptr) {
    if (ptr != nullptr) ptr->retain();
  }
  Ref(Ref&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr(other.get()) {  // NOLINT: implicit upcast, like a pointer
    if (ptr != nullptr) ptr->retain();
  }
  template <class U>
  Ref(Ref<U>&& other) noexcept : ptr(other.detach()) {}  // NOLINT
  ~Ref() {
    if (ptr != nullptr) ptr->release();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(ptr, other.ptr);
    return *this;
  }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }
  T* detach() { return std::exchange(ptr, nullptr); }

 private:
  T* ptr = nullptr;
};

using ObjectRef = Ref<const Object>;

class Integer final : public Object {
 public:
  explicit Integer(std::int64_t value) : Object(ObjectKind::Integer), Value(value) {}
  std::string String() const override;
  ObjectType Type() const override { return INTEGER_OBJ; }

  static void* operator new(std::size_t) { return detail::smallPool.allocate(); }
  static void operator delete(void* memory) noexcept { detail::smallPool.deallocate(memory); }

  const std::int64_t Value;
};

class Boolean final : public Object {
 public:
  explicit Boolean(bool value) : Object(ObjectKind::Boolean), Value(value) {}
  std::string String() const override { return Value ? "vrai" : "faux"; }
  ObjectType Type() const override { return BOOLEAN_OBJ; }

  static void* operator new(std::size_t) { return detail::smallPool.allocate(); }
  static void operator delete(void* memory) noexcept { detail::smallPool.deallocate(memory); }

  const bool Value;
};

class Null final : public Object {
 public:
  std::string String() const override { return "null"; }
  ObjectType Type() const override { return NULL_OBJ; }

  // The one shared instance; it holds a reference to itself, so it is never freed.
  static const Null& Instance();

 private:
  Null() : Object(ObjectKind::Null, 1) {}
};

// A byte offset in the source text that nothing points to.
inline constexpr std::size_t kNoPosition = SIZE_MAX;

class Error final : public Object {
 public:
  explicit Error(std::string message, std::size_t origin = kNoPosition)
      : Object(ObjectKind::Error), Message(std::move(message)), Origin(origin) {}
  std::string String() const override { return "ERROR: " + Message; }
  ObjectType Type() const override { return ERROR_OBJ; }

  const std::string Message;
  // Where in the source the failure arose, as the offset of the token of the
  // operation that failed; it travels with the error, through the variables
  // that hold it, to wherever it is shown.
  const std::size_t Origin;
};

inline ObjectRef makeInteger(std::int64_t value) { return ObjectRef(new Integer(value)); }
inline ObjectRef makeBoolean(bool value) { return ObjectRef(new Boolean(value)); }
inline ObjectRef makeError(std::string message, std::size_t origin = kNoPosition) {
  return ObjectRef(new Error(std::move(message), origin));
}
inline ObjectRef nullValue() { return ObjectRef(&Null::Instance()); }

// Decimal text of a signed integer, as values and the session print it.
std::string integerText(std::int64_t value);

}  // namespace runtime
