// LIRE's replies read from lines, as both the session and a file run take
// them: the prompt « ❓ n ? », then one line. From a person at a terminal a
// reply that is no integer is refused and asked again; from a pipe or a file
// the reply is echoed after the prompt, so that the output reads as a typed
// one, and a reply that is no integer ends the read.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "repl/line_reader.h"
#include "runtime/io.h"

namespace repl {

// « ❓ n ? »
std::string replyPrompt(std::string_view name);
// What a typed reply that is no integer is told (the reply shown visibly).
std::string notAnIntegerNote(std::string_view reply);

runtime::Io::Reply readReply(std::ostream& out, LineReader& lines, std::string_view name, bool typing);

}  // namespace repl
