// A request to stop the evaluation under way, as the user's Ctrl+C makes it.
// A signal or console handler only raises the flag; evaluation looks at it
// before it runs code and at every loop turn, and stops there; whoever shows
// the outcome lowers it.
#pragma once

#include <atomic>
#include <string_view>

#include "runtime/object.h"

namespace runtime {

// The message of the error an interrupted evaluation ends with.
inline constexpr std::string_view kInterruptedMessage = "exécution interrompue";

namespace detail {
inline std::atomic<bool> interruptionRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "raised from signal handlers");
}  // namespace detail

// Safe in a signal handler or on another thread: one lock-free store.
inline void RequestInterruption() noexcept { detail::interruptionRequested.store(true, std::memory_order_relaxed); }

// Checked before code runs and at every loop turn.
inline bool InterruptionRequested() noexcept { return detail::interruptionRequested.load(std::memory_order_relaxed); }

inline void ClearInterruption() noexcept { detail::interruptionRequested.store(false, std::memory_order_relaxed); }

// True when result is what an interrupted evaluation returns. No program can
// make an error with that message, so the message tells it apart.
bool isInterruption(const Object& result);

}  // namespace runtime
