// What a run shows and reads at level 2 (AFFICHER, LIRE): given to the run by
// whoever runs it, the console or a test. The run only formats and parses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class Io {
 public:
  virtual ~Io() = default;

  // One line that AFFICHER wrote, without its line feed.
  virtual void show(std::string_view line) = 0;

  struct Reply {
    // Later: no reply yet; the run pauses at LIRE, as at a spent slice, and
    // asks again when it resumes (the page, which cannot block for a reply).
    enum class Kind : std::uint8_t { Integer, NotAnInteger, End, Later };
    Kind kind = Kind::End;
    std::int64_t value = 0;
    std::string text;  // the reply as given, for NotAnInteger
  };
  // An integer for the name LIRE reads: asked again, refused or echoed as the
  // implementation sees fit.
  virtual Reply read(std::string_view name) = 0;
};

// A reply as LIRE takes it: spaces, an optional minus sign, decimal digits,
// spaces, and a value that fits in 64 bits.
std::optional<std::int64_t> integerReply(std::string_view text);

}  // namespace runtime
