/*
 * Maps a value kind to the type name Type() gives its object; Unbound gets an empty name.
 */
#include "runtime/value.h"

namespace runtime {

ObjectType typeNameOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Integer: return INTEGER_OBJ;
    case ValueKind::Boolean: return BOOLEAN_OBJ;
    case ValueKind::Null: return NULL_OBJ;
    case ValueKind::Error: return ERROR_OBJ;
    case ValueKind::Unbound: break;
  }
  return {};
}

}  // namespace runtime
