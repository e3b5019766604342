// Fuzz target: the checker, on a whole file and on a session line, at the
// level the first line asks for and at the other one too. It never crashes,
// every diagnostic points inside the text (its line exists, its column is on
// that line or just past its end, its length stops at the end), and
// logging the parse's failures changes no parse.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "parser/failure_log.h"
#include "parser/parser.h"
#include "text/utf8.h"
#include "token/level.h"

namespace {

[[noreturn]] void fail(const char* what, const checker::Diagnostic& d) {
  std::fprintf(stderr, "%s: %zu:%zu length %zu, offset %zu+%zu, %.*s\n", what, d.line, d.column, d.length, d.offset,
               d.byteLength, static_cast<int>(d.code.size()), d.code.data());
  std::abort();
}

void checkPlaces(std::string_view source, const std::vector<checker::Diagnostic>& diagnostics) {
  const lexer::SourceMap map(source);
  for (const checker::Diagnostic& d : diagnostics) {
    if (d.line < 1 || d.line > map.lineCount()) fail("line outside the text", d);
    const std::size_t lineLength = text::codePointCount(map.lineText(d.line));
    if (d.column < 1 || d.column > lineLength + 1) fail("column outside its line", d);
    if (map.positionOf(d.offset).column != d.column) fail("column not the map's", d);
    if (d.offset > source.size() || d.byteLength > source.size() - d.offset) fail("place past the end", d);
    if (d.length != text::codePointCount(source.substr(d.offset, d.byteLength))) fail("length in characters", d);
    if (d.message.empty() || d.code.empty()) fail("no message", d);
  }
}

class Nobody final : public parser::FailureLog {
 public:
  void record(const parser::ParseFailure&) override { ++failures; }
  std::size_t failures = 0;
};

std::string parsed(std::string_view source, parser::FailureLog* log) {
  auto l = lexer::New(std::string(source), token::levelOfSource(source));
  auto p = parser::New(l);
  p.logFailuresTo(log);
  const auto program = p.ParseProgram();
  return std::to_string(program->Statements.size()) + ":" + program->String();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  checkPlaces(source, checker::check(source));
  checker::Options other;
  other.level = token::levelOfSource(source) == token::Level::Two ? token::Level::One : token::Level::Two;
  checkPlaces(source, checker::check(source, other));

  checker::Options session;
  session.mode = checker::Mode::Session;
  session.knownName = [](std::string_view name) { return name == "x" || name == "et" || name == "si"; };
  checkPlaces(source, checker::check(source, session));

  Nobody logged;
  if (parsed(source, &logged) != parsed(source, nullptr)) {
    std::fprintf(stderr, "logging failures changed the parse\n");
    std::abort();
  }
  return 0;
}
