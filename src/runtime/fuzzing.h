// Fuzzing builds only (SORVANE_FUZZING): loops may legitimately run for ages,
// so a fuzz target caps the number of loop turns each input may take. When
// the cap is reached the evaluation fails. Product builds have no cap.
#pragma once

#include <cstdint>

namespace runtime::fuzzing {

inline std::uint64_t turnsLeft = 0;

}  // namespace runtime::fuzzing
