// Values as the engine holds them: unboxed. A binding keeps an integer or a
// boolean in place; an object is made only when the API hands one out.
#pragma once

#include <cstdint>

#include "runtime/object.h"

namespace runtime {

// The four kinds of value, in ObjectKind's order, and the state of a name
// that the engine knows of but that nothing has bound yet.
enum class ValueKind : std::uint8_t { Integer, Boolean, Null, Error, Unbound };

static_assert(static_cast<int>(ValueKind::Integer) == static_cast<int>(ObjectKind::Integer));
static_assert(static_cast<int>(ValueKind::Boolean) == static_cast<int>(ObjectKind::Boolean));
static_assert(static_cast<int>(ValueKind::Null) == static_cast<int>(ObjectKind::Null));
static_assert(static_cast<int>(ValueKind::Error) == static_cast<int>(ObjectKind::Error));

// A value on its way through a run, in a register of the machine. number is
// an Integer's value, a Boolean's as 0 or 1, and for an Error the index of
// its object among the errors the run has met.
struct Value {
  ValueKind kind = ValueKind::Null;
  std::int64_t number = 0;
};

// The type name of a kind, as Type() gives it; Unbound has none.
ObjectType typeNameOf(ValueKind kind);

}  // namespace runtime
