// AFFICHER's lines and LIRE's replies in the page, for a program run and for
// the session: the lines, and each question, go into the text the page
// shows. The page's worker cannot wait for a person, so LIRE with no reply
// given pauses the run; the page then shows an input field, and the run
// resumes with the reply, which is echoed after the question as a terminal
// shows what is typed. A reply that is no integer is refused and asked
// again, as a person at a terminal is.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/io.h"

namespace web {

// AFFICHER's text kept for one run or one session line, at most: an endless
// loop of AFFICHER must not fill the page's memory.
inline constexpr std::size_t kMaxShownBytes = std::size_t{1} << 20;

class PageIo final : public runtime::Io {
 public:
  // withHeading: a program run's report, whose lines come under the
  // console's heading; the session writes them bare.
  PageIo(std::ostream& out, bool withHeading) : out(out), withHeading(withHeading) {}

  void show(std::string_view line) override;
  Reply read(std::string_view name) override;

  // Whether the run paused at LIRE for a reply.
  bool awaitingReply() const { return asked && !given; }
  // The person's reply, without its line feed; read when the run resumes.
  void reply(std::string_view text) { given = std::string(text); }
  // The run is stopped without the reply it asked for: the question's line
  // ends, and the question is not asked again.
  void abandon();
  // A new session line: no question waits, and its lines count afresh
  // towards the limit.
  void newLine();

  bool headingWritten() const { return headed; }

  // A run with steps keeps each step's lines for its trace: the lines
  // written since the last call, which forgets them.
  void keepStepLines() { keepingStepLines = true; }
  std::vector<std::string> takeStepLines() { return std::exchange(stepLines, {}); }

 private:
  void heading();

  std::ostream& out;
  const bool withHeading;
  bool headed = false;
  bool asked = false;     // a question waits for its reply
  bool lineOpen = false;  // the question's line has not ended
  std::optional<std::string> given;
  std::size_t shownBytes = 0;
  bool keepingStepLines = false;
  std::vector<std::string> stepLines;
};

}  // namespace web
