// A file run a teacher can follow: one statement at a time, with the
// variables each one changed (step by step), or the whole run followed by
// the table of every variable after every step (a trace). Both end with the
// usual report and the usual exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "repl/line_reader.h"
#include "frontend/file_run.h"
#include "frontend/trace_options.h"

#include <optional>

#include "token/level.h"

namespace frontend {

// After each step it reads a line from keys: empty for the next step, "c" to
// run to the end, "q" to stop (as does Ctrl+C, or the end of the keys).
// level: the language's level; nothing: what the first line asks for.
int stepThrough(std::ostream& out, repl::ByteSource& keys, std::string_view path, std::string source,
                const DateTimeSource& now, std::optional<token::Level> level = std::nullopt);

int traceThrough(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                 const TraceOptions& options, std::optional<token::Level> level = std::nullopt);

}  // namespace frontend
