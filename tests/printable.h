// Short, single-line rendering of a source text for test names and traces.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

inline std::string printable(const std::string& text, std::size_t limit = 48) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "(empty)" : out;
}

}  // namespace testing_support
