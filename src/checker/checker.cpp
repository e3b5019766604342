#include "checker/checker.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "checker/catalogue.h"
#include "checker/finding.h"
#include "checker/parse_rules.h"
#include "checker/source_tokens.h"
#include "checker/text_rules.h"
#include "checker/tree_rules.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "parser/parser.h"
#include "text/utf8.h"

namespace checker {

std::string_view Context::lineAround(std::size_t offset) const {
  return map.lineText(map.lineOf(offset));
}

namespace {

// Lines and columns of places met in the order of the text, counted as the
// text goes by: many places on one long line cost one pass over it. Columns
// are text::columnOf's: a byte inside a character has that character's.
class PositionCursor {
 public:
  PositionCursor(std::string_view source, const lexer::SourceMap& map) : source(source), map(map) {}

  lexer::Position at(std::size_t offset) {
    const std::size_t line = map.lineOf(offset);
    if (line != current.line || offset < counted) {
      current = {line, 1};
      counted = map.lineStart(line);
    }
    // counted always stands at the start of a character.
    const text::ColumnWalk walk = text::walkColumns(source, counted, offset);
    counted = walk.at;
    current.column += walk.characters;
    return current;
  }

 private:
  std::string_view source;
  const lexer::SourceMap& map;
  lexer::Position current{0, 1};
  std::size_t counted = 0;
};

// What a level-1 finding names, when level 2 has it: "« TANTQUE »", "Le
// signe moins"; empty for the rest, and for words of other languages.
std::string levelTwoConstruct(const Finding& finding, std::string_view source) {
  const std::string_view written = source.substr(finding.offset, finding.length);
  const auto quoted = [](std::string_view word) { return "« " + std::string(word) + " »"; };
  switch (finding.code) {
    case Code::WhileLoop: return quoted("TANTQUE");
    case Code::ForLoop:
      return written == "POUR" ? quoted("POUR") : std::string();
    case Code::AssignmentInSi:
    case Code::SiOnSeveralLines: return "Le SI qui contient des instructions, sur une ligne ou plusieurs,";
    case Code::MinusSign: return "Le signe moins";
    case Code::Modulo: return quoted("%");
    case Code::GreaterOrEqual: return written == ">=" ? quoted(">=") : std::string();
    case Code::LessOrEqual: return written == "<=" ? quoted("<=") : std::string();
    case Code::LogicalAnd:
    case Code::LogicalOr:
    case Code::LogicalNot:
    case Code::TrueFalse:
      return written == "ET" || written == "OU" || written == "NON" || written == "VRAI" || written == "FAUX"
                 ? quoted(written)
                 : std::string();
    case Code::Print: return written == "AFFICHER" ? quoted(written) : std::string();
    case Code::Read: return written == "LIRE" ? quoted(written) : std::string();
    case Code::MissingOperator:
      return finding.args.size() > 1 && finding.args[1] == "MOD" ? quoted("MOD") : std::string();
    default: return {};
  }
}

std::string levelHintOf(const Finding& finding, std::string_view source, Mode mode) {
  const std::string construct = levelTwoConstruct(finding, source);
  if (construct.empty()) return {};
  std::string hint = construct + " existe au niveau 2 du langage : ";
  hint += mode == Mode::Session ? "ouvrez la session avec « sorvane --niveau 2 »"
                                : "écrivez « # niveau 2 » sur la première ligne du fichier";
  return hint;
}

Diagnostic diagnosticOf(const Finding& finding, std::string_view source, PositionCursor& cursor) {
  const CatalogueRow& row = rowOf(finding.code);
  Diagnostic d;
  d.offset = std::min(finding.offset, source.size());
  d.byteLength = std::min(finding.length, source.size() - d.offset);
  const lexer::Position where = cursor.at(d.offset);
  d.line = where.line;
  d.column = where.column;
  d.length = text::codePointCount(source.substr(d.offset, d.byteLength));
  d.severity = row.severity;
  d.code = row.slug;
  d.message = fillIn(row.message, finding.args, Blanks::Allowed);
  d.suggestion = fillIn(row.suggestion, finding.args, Blanks::Refused);
  if (d.suggestion.empty()) d.suggestion = std::string(row.fallbackSuggestion);
  return d;
}

bool isError(const Finding& finding) { return rowOf(finding.code).severity == Severity::Error; }

constexpr std::size_t kEverything = static_cast<std::size_t>(-1);

// The check with each producer keeping at most cap findings. Nothing when
// what was kept cannot tell the first options.limit problems for sure: then
// the caller checks again keeping everything.
std::optional<Checked> checkKeeping(std::string_view source, const Options& options, std::size_t cap) {
  // The text is read where it lies, never copied: the tokens in a few bytes
  // each, and the tree a statement at a time.
  const token::Level level = options.level.value_or(token::levelOfSource(source));
  const SourceTokens tokens(source, level);
  const lexer::SourceMap map(source);

  lexer::Lexer l(lexer::Borrowed{source}, level);
  parser::Parser p = parser::New(l);
  RecordedFailures log;
  p.logFailuresTo(&log);

  // A file starts with no name; a session line with the store's, when known.
  const bool namesKnown = options.mode == Mode::File || options.knownName;
  TreeFacts tree = treeFacts(p, tokens, namesKnown ? &options.knownName : nullptr, level, log, cap);

  const Context context{source, tokens, map, options.mode, level, tree.assignedNames, options.knownName};
  TextFindings text = textFindings(context, cap);
  std::vector<Finding> onItsOwn = std::move(text.findings);
  // Before this offset every producer kept all it found.
  const std::size_t whole = std::min(text.keptBefore, tree.keptBefore);
  const auto pastWhole = [whole](const Finding& f) { return f.offset >= whole; };
  std::erase_if(onItsOwn, pastWhole);
  ParseFindings parsed = parseFindings(context, log.failures, tree.emptyStatements);
  std::erase_if(parsed.findings, pastWhole);
  std::erase_if(tree.findings, pastWhole);

  std::vector<Finding> all;
  for (Finding& f : parsed.findings) {
    (f.standing == Standing::OnItsOwn ? onItsOwn : all).push_back(std::move(f));
  }

  // A consequence is left out after an error read in the text on its line,
  // and, when the tree shows it, inside a construct that failed.
  std::map<std::size_t, std::size_t> firstTextError;  // line -> offset
  for (const Finding& f : onItsOwn) {
    if (!isError(f)) continue;
    const std::size_t line = map.lineOf(f.offset);
    const auto [slot, fresh] = firstTextError.emplace(line, f.offset);
    if (!fresh) slot->second = std::min(slot->second, f.offset);
  }
  // The broken stretches merged into disjoint ones, in order, so that each
  // question is one search.
  std::vector<std::pair<std::size_t, std::size_t>> broken = std::move(parsed.brokenConstructs);
  std::sort(broken.begin(), broken.end());
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (const auto& stretch : broken) {
    if (!stretches.empty() && stretch.first <= stretches.back().second) {
      stretches.back().second = std::max(stretches.back().second, stretch.second);
    } else {
      stretches.push_back(stretch);
    }
  }
  const auto explained = [&](const Finding& f, bool fromTree) {
    const auto error = firstTextError.find(map.lineOf(f.offset));
    if (error != firstTextError.end() && error->second <= f.offset) return true;
    if (!fromTree) return false;
    const auto after = std::upper_bound(stretches.begin(), stretches.end(), f.offset,
                                        [](std::size_t offset, const auto& stretch) { return offset < stretch.first; });
    return after != stretches.begin() && f.offset < std::prev(after)->second;
  };

  std::vector<Finding> kept = std::move(onItsOwn);
  for (Finding& f : all) {
    if (!explained(f, false)) kept.push_back(std::move(f));
  }
  if (options.mode == Mode::Session && tree.noStatement &&
      source.find_first_not_of(" \t\r\n") != std::string_view::npos &&
      source[source.find_first_not_of(" \t\r\n")] == '#') {
    kept.push_back({Code::CommentOnly, source.find('#'), 1, {}, Standing::Consequence});
  }
  for (Finding& f : tree.findings) {
    if (!explained(f, true)) kept.push_back(std::move(f));
  }

  std::stable_sort(kept.begin(), kept.end(), [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
  Checked out;
  std::set<std::pair<std::size_t, Code>> seen;
  PositionCursor cursor(source, map);
  for (const Finding& f : kept) {
    if (!seen.emplace(f.offset, f.code).second) continue;
    if (out.diagnostics.size() == options.limit) {
      out.stopped = true;
      break;
    }
    out.diagnostics.push_back(diagnosticOf(f, source, cursor));
    if (level == token::Level::One) out.diagnostics.back().levelHint = levelHintOf(f, source, options.mode);
  }
  // Past `whole` more may lie: the first problems are known only when more
  // than the limit were found before it.
  if (whole != kEverything && !out.stopped) return std::nullopt;
  return out;
}

}  // namespace

Checked checkUpToLimit(std::string_view source, const Options& options) {
  // Twice the limit and some: enough, unless most of what is found is
  // explained away by other problems.
  const std::size_t cap = options.limit >= kEverything / 4 ? kEverything : 2 * options.limit + 64;
  if (std::optional<Checked> checked = checkKeeping(source, options, cap)) return std::move(*checked);
  return *checkKeeping(source, options, kEverything);
}

std::vector<Diagnostic> check(std::string_view source, const Options& options) {
  return checkUpToLimit(source, options).diagnostics;
}

}  // namespace checker
