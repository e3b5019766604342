/*
 * Recognises the result of an interrupted evaluation by its error message alone.
 */
#include "runtime/interruption.h"

namespace runtime {

bool isInterruption(const Object& result) {
  return result.kind() == ObjectKind::Error && static_cast<const Error&>(result).Message == kInterruptedMessage;
}

}  // namespace runtime
