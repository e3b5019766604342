// The session's own texts as the tests expect them: the prompt, the banner
// and the goodbye, shared by the console's and the page's suites.
#pragma once

#include <sstream>
#include <string>

#include "repl/session.h"

namespace testing_support {

// The flag is the regional indicator pair U+1F1EB U+1F1F7.
inline const std::string kPrompt = "\U0001F1EB\U0001F1F7 >> ";

inline std::string welcome() {
  std::ostringstream out;
  repl::printWelcomeBanner(out);
  return out.str();
}

inline std::string goodbye() {
  std::ostringstream out;
  repl::printGoodbye(out);
  return out.str();
}

}  // namespace testing_support
