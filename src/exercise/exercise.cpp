/*
 * Reads the leading run of "#" lines of a source into an Exercise plus a list of French problems,
 * leaving the program after it alone. read splits the source into lines, sets a level-two first
 * line aside, and feeds each "#" line in order to a BlockReader. The BlockReader finds the keyword
 * before the first colon and fills the title, statement, name lists and cases. It also records
 * every line as a BlockLine so the block can be rewritten. finish then runs the checks that need
 * the whole block, and read sorts all problems by line.
 */
#include "exercise/exercise.h"

#include <algorithm>
#include <charconv>

#include "text/utf8.h"
#include "token/token.h"

namespace exercise {

namespace {

// The meanings a block line can have; None covers statement text and any head that matches no row
// of kWords.
enum class Word : std::uint8_t { None, Title, Givens, Results, Case, Input, Expected, Shown };

// Ties the folded spelling that heads are compared against to its meaning and to the accented
// spelling that messages use.
struct WordRow {
  std::string_view word;  // upper case, accents dropped
  Word meaning;
  std::string_view shown;  // as the messages write it
};

// Searched front to back by wordOf and shownWord; each word and each meaning appears in one row
// only, so the first match is the only match.
constexpr WordRow kWords[] = {
    {"EXERCICE", Word::Title, "EXERCICE"},     {"DONNEES", Word::Givens, "DONNÉES"},
    {"RESULTATS", Word::Results, "RÉSULTATS"}, {"CAS", Word::Case, "CAS"},
    {"LIRE", Word::Input, "LIRE"},             {"ATTENDU", Word::Expected, "ATTENDU"},
    {"AFFICHE", Word::Shown, "AFFICHE"},
};

// Gives the accented spelling for messages; Word::None has no row and so gives an empty view.
std::string_view shownWord(Word word) {
  for (const WordRow& row : kWords) {
    if (row.meaning == word) return row.shown;
  }
  return "";
}

std::string_view trim(std::string_view text) { return text::trimSpace(text); }

// Upper case, with é and É read as E: a teacher types the words either way.
std::string folded(std::string_view text) {
  // Works byte by byte: only ASCII a–z are raised, other bytes pass through unchanged, and each
  // matched two-byte accented E becomes one E, which is why i skips its second byte; "Données"
  // gives "DONNEES".
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\xC3' && i + 1 < text.size() && (text[i + 1] == '\xA9' || text[i + 1] == '\x89')) {
      out += 'E';
      ++i;
    } else {
      out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return out;
}

// The word before a line's first colon, if it is one of the block's words.
// "CAS 2" is a case too: teachers number them.
Word wordOf(std::string_view head) {
  // Folding first lets "cas", "Cas" and "CAS" all match, and "données" match the DONNEES row.
  std::string word = folded(trim(head));
  // Only a head longer than CAS that starts with it is tested: "CAS 12" becomes "CAS", while
  // "CAS2" (no space after CAS) and "CASE" stay as written and match no row.
  if (word.rfind("CAS", 0) == 0 && word.size() > 3) {
    const std::string_view number = trim(std::string_view(word).substr(3));
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        (word[3] == ' ' || word[3] == '\t')) {
      word = "CAS";
    }
  }
  for (const WordRow& row : kWords) {
    if (row.word == word) return row.meaning;
  }
  return Word::None;
}

// Level-one keywords are reserved at every level; the level-two list is consulted only for a
// level-two exercise, so its words remain usable as names at level one.
bool isKeyword(std::string_view word, token::Level level) {
  for (const token::Keyword& k : token::kKeywords) {
    if (k.word == word) return true;
  }
  if (level == token::Level::Two) {
    for (const token::Keyword& k : token::kLevelTwoKeywords) {
      if (k.word == word) return true;
    }
  }
  return false;
}

// A name as the language reads one: letters and "_", no keyword.
bool isName(std::string_view word, token::Level level) {
  // Digits are refused anywhere, so "x1" is not a name here.
  if (word.empty()) return false;
  for (const char c : word) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  }
  return !isKeyword(word, level);
}

// Gives "a, b, c"; an empty list gives an empty string, so callers test for emptiness themselves.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Splits at every comma and trims each part, keeping empty parts: "a, , b" gives three items and
// "" gives one empty item, which callers use to spot missing entries.
std::vector<std::string_view> items(std::string_view list) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    parts.push_back(trim(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Accepts vrai or faux in any case and signed decimal integers; value is written only when the
// text is accepted.
bool parseValue(std::string_view text, Value& value) {
  const std::string word = folded(text);
  if (word == "VRAI" || word == "FAUX") {
    value = {Value::Kind::Boolean, 0, word == "VRAI"};
    return true;
  }
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // This check refuses "+5", "1e3" and a lone "-" before from_chars runs, since from_chars would
  // otherwise stop early or fail on them.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars reports an integer outside int64_t as an error, so a twenty-digit number is refused
  // rather than wrapped.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = {Value::Kind::Integer, number, false};
  return true;
}

// Carries the state that spans lines (title seen, DONNÉES seen) and holds references into the
// Reading it fills. Lines must be fed in source order, then finish called once.
class BlockReader {
 public:
  explicit BlockReader(Reading& reading) : r(reading), ex(reading.exercise) {}

  void line(std::size_t number, std::string_view text);
  void finish(std::size_t firstLine);

 private:
  void problem(std::size_t line, std::string message) {
    // Messages past kMaxProblems are dropped, so a garbage file cannot grow the list.
    if (r.problems.size() < kMaxProblems) r.problems.push_back({line, std::move(message)});
  }
  void names(std::size_t line, Word word, std::string_view list, std::vector<std::string>& into);
  bool bindings(std::size_t line, std::string_view list, std::vector<Binding>& into);
  Case* caseFor(std::size_t line, Word word);

  Reading& r;
  Exercise& ex;
  // Set by the first EXERCICE line; statement lines are gathered only after it.
  bool titled = false;
  // Tells finish whether to take the given names from the first case instead.
  bool givensDeclared = false;
};

// A DONNÉES or RÉSULTATS line after the first case is refused whole. Otherwise each item is judged
// alone, so "a, b2, a" keeps a and reports b2 and the second a.
void BlockReader::names(std::size_t line, Word word, std::string_view list, std::vector<std::string>& into) {
  if (!ex.cases.empty()) {
    problem(line, std::string(shownWord(word)) + " se place avant le premier CAS");
    return;
  }
  for (const std::string_view name : items(list)) {
    if (!isName(name, ex.level)) {
      problem(line, "« " + std::string(name) + " » n'est pas un nom de variable (des lettres et _, pas un mot-clé)");
    } else if (std::find(into.begin(), into.end(), name) != into.end()) {
      problem(line, "« " + std::string(name) + " » est nommé deux fois");
    } else {
      into.emplace_back(name);
    }
  }
}

// "a = 12, b = 18"; nothing at all is an empty list.
bool BlockReader::bindings(std::size_t line, std::string_view list, std::vector<Binding>& into) {
  // A blank list is accepted without adding anything, so "# CAS :" makes a case with no givens.
  if (trim(list).empty()) return true;
  bool good = true;
  std::string_view lastValue;  // the value of the item before, if it was one
  for (const std::string_view item : items(list)) {
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      // "n = 12,5" splits at its comma: the number is what to explain.
      const bool digits = !item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
      // "n = 12,5" splits into "n = 12" and "5". The 12 was already bound, so that binding is
      // popped and "12,5" is reported as one bad value. lastValue is non-empty only right after a
      // successful push, so pop_back removes exactly that binding.
      if (digits && !lastValue.empty() && !into.empty()) {
        into.pop_back();
        problem(line, "« " + std::string(lastValue) + "," + std::string(item) +
                          " » n'est pas une valeur : un entier (sans virgule), vrai ou faux");
      } else {
        problem(line, "« " + std::string(item) + " » : il manque « = » ; écrivez nom = valeur");
      }
      good = false;
      // Cleared so a further stray number is not joined again: in "n = 12,5,6" the "6" is reported
      // as lacking "=".
      lastValue = {};
      continue;
    }
    const std::string_view name = trim(item.substr(0, equals));
    const std::string_view valueText = trim(item.substr(equals + 1));
    Value value;
    lastValue = {};
    if (!isName(name, ex.level)) {
      problem(line, "« " + std::string(name) + " » n'est pas un nom de variable (des lettres et _, pas un mot-clé)");
      good = false;
    } else if (valueText.empty()) {
      problem(line, "il manque la valeur de « " + std::string(name) + " » après « = »");
      good = false;
    } else if (!parseValue(valueText, value)) {
      problem(line, "« " + std::string(valueText) + " » n'est pas une valeur : un entier (sans virgule), vrai ou faux");
      good = false;
    } else if (std::any_of(into.begin(), into.end(), [&](const Binding& b) { return b.name == name; })) {
      problem(line, "« " + std::string(name) + " » est donné deux fois");
      good = false;
    } else {
      into.push_back({std::string(name), value});
      lastValue = valueText;
    }
  }
  // Items that failed are left out, but the good ones stay in into even when the result is false.
  return good;
}

// Case lines attach to the latest CAS above them. This returns nullptr, after reporting a problem,
// when no CAS came yet or when LIRE or AFFICHE is used below level two. The pointer points into
// ex.cases and holds only until the next case is pushed.
Case* BlockReader::caseFor(std::size_t line, Word word) {
  if (ex.cases.empty()) {
    problem(line, std::string(shownWord(word)) + " appartient à un cas : écrivez d'abord une ligne « # CAS : … »");
    return nullptr;
  }
  if ((word == Word::Input || word == Word::Shown) && ex.level != token::Level::Two) {
    problem(line, std::string(shownWord(word)) +
                      " ne sert qu'au niveau 2, où LIRE et AFFICHER existent (première ligne « # niveau 2 »)");
    return nullptr;
  }
  return &ex.cases.back();
}

void BlockReader::line(std::size_t number, std::string_view text) {
  // read passes only lines that start with "#", so substr(1) is always in range.
  std::string_view content = text.substr(1);  // after the "#"
  const std::size_t colon = content.find(':');
  // Only the text before the first colon is the head, so a colon inside a value stays in rest.
  const Word word = colon == std::string_view::npos ? Word::None : wordOf(content.substr(0, colon));
  std::string_view rest = word == Word::None ? std::string_view() : content.substr(colon + 1);
  // Every line, good or bad, is recorded as Text by default, and the branches below relabel it.
  // caseIndex names the latest case (0 before any), and keeping every line lets filledText write
  // the block again.
  BlockLine kept{BlockLine::Kind::Text, std::string(text), ex.cases.empty() ? 0 : ex.cases.size() - 1};

  switch (word) {
    case Word::None:
      // After the first case a non-blank line needs a keyword, while a bare "#" passes. Before it,
      // text after the title forms the statement, with blank lines skipped until the first written
      // one; finish drops trailing blanks.
      if (!ex.cases.empty() && !trim(content).empty()) {
        problem(number, "après le premier CAS, une ligne commence par CAS, LIRE, ATTENDU ou AFFICHE suivi de « : »");
      } else if (titled && ex.cases.empty() && !(ex.statement.empty() && trim(content).empty())) {
        // The statement as written, less the one space after "#".
        ex.statement.emplace_back(!content.empty() && content.front() == ' ' ? content.substr(1) : content);
      }
      break;
    case Word::Title:
      if (titled) {
        problem(number, "un seul titre EXERCICE par fichier");
      } else if (trim(rest).empty()) {
        problem(number, "EXERCICE attend un titre après « : »");
      } else if (!ex.cases.empty()) {
        problem(number, "EXERCICE se place avant le premier CAS");
      }
      titled = true;
      ex.title = std::string(trim(rest));
      break;
    case Word::Givens:
      // Set even when the names had problems, so finish never falls back to the first case's
      // givens once DONNÉES appeared.
      givensDeclared = true;
      names(number, word, rest, ex.givenNames);
      break;
    case Word::Results: names(number, word, rest, ex.resultNames); break;
    case Word::Case: {
      Case c;
      c.line = number;
      bindings(number, rest, c.givens);
      // The case is pushed even when its givens had problems, so its LIRE and ATTENDU lines still
      // attach to it and the indices in block stay in step with ex.cases.
      ex.cases.push_back(std::move(c));
      kept = {BlockLine::Kind::CaseStart, std::string(text), ex.cases.size() - 1};
      break;
    }
    case Word::Input:
      if (Case* c = caseFor(number, word)) {
        // Each comma-separated item is one answer. The first empty item stops the line, keeping
        // the answers before it: "LIRE : 12, , 18" keeps only 12, and "LIRE :" alone is reported.
        for (const std::string_view item : items(rest)) {
          if (item.empty()) {
            problem(number, "LIRE attend des réponses séparées par des virgules, comme « LIRE : 12, 18 »");
            break;
          }
          c->input.emplace_back(item);
        }
        kept = {BlockLine::Kind::Input, std::string(text), ex.cases.size() - 1};
      }
      break;
    case Word::Expected:
      if (Case* c = caseFor(number, word)) {
        // A blank list gets its own message here because bindings accepts it without complaint.
        if (trim(rest).empty()) problem(number, "ATTENDU attend nom = valeur, comme « ATTENDU : somme = 55 »");
        bindings(number, rest, c->expected);
        kept = {BlockLine::Kind::Expected, std::string(text), ex.cases.size() - 1};
      }
      break;
    case Word::Shown:
      if (Case* c = caseFor(number, word)) {
        // The line as AFFICHER writes it: only the one space after ":" goes.
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        c->shown.emplace_back(rest);
        // Set even for "AFFICHE :" with nothing after it, which expects one empty output line.
        c->checksShown = true;
        kept = {BlockLine::Kind::Shown, std::string(text), ex.cases.size() - 1};
      }
      break;
  }
  // Pushed after the switch so the block keeps every line in source order, including lines with
  // problems.
  ex.block.push_back(std::move(kept));
}

// Runs once after the last line. It first drops trailing blank statement lines, then checks what
// no single line could check.
void BlockReader::finish(std::size_t firstLine) {
  while (!ex.statement.empty() && trim(ex.statement.back()).empty()) ex.statement.pop_back();
  // Without a title or without a case nothing further is checked: the remaining checks would only
  // repeat the same cause.
  if (!titled) {
    problem(firstLine, "ce fichier n'est pas un exercice : il lui faut en tête une ligne « # EXERCICE : titre »");
    return;
  }
  if (ex.cases.empty()) {
    problem(firstLine, "aucun CAS : un exercice en donne au moins un, comme « # CAS : n = 10 »");
    return;
  }
  // Without DONNÉES, the first case names the givens.
  if (!givensDeclared) {
    // A given that failed to parse in the first case is not among these names.
    for (const Binding& b : ex.cases.front().givens) ex.givenNames.push_back(b.name);
  }
  // Each case must bind exactly the given names, and extra and missing ones are both reported at
  // its CAS line. Without DONNÉES and a first case "a = 1, b = 2", a later "# CAS : a = 3" lacks
  // b.
  for (const Case& c : ex.cases) {
    for (const Binding& b : c.givens) {
      if (!ex.isGiven(b.name)) {
        problem(c.line, "« " + b.name + " » n'est pas une donnée de l'exercice (DONNÉES : " +
                            (ex.givenNames.empty() ? std::string("aucune") : joined(ex.givenNames)) + ")");
      }
    }
    for (const std::string& name : ex.givenNames) {
      if (std::none_of(c.givens.begin(), c.givens.end(), [&](const Binding& b) { return b.name == name; })) {
        problem(c.line, "il manque la donnée « " + name + " » à ce cas");
      }
    }
  }
}

}  // namespace

// Booleans print as lowercase French words, integers in decimal with a minus sign when negative.
std::string valueText(const Value& value) {
  if (value.kind == Value::Kind::Boolean) return value.truth ? "vrai" : "faux";
  return std::to_string(value.number);
}

// An empty list gives an empty string.
std::string bindingsText(const std::vector<Binding>& bindings) {
  std::string text;
  for (const Binding& b : bindings) {
    if (!text.empty()) text += ", ";
    text += b.name + " = " + valueText(b.value);
  }
  return text;
}

bool Exercise::isGiven(std::string_view name) const {
  return std::find(givenNames.begin(), givenNames.end(), name) != givenNames.end();
}

Reading read(std::string_view source) {
  Reading reading;
  Exercise& ex = reading.exercise;
  // The level is read from the source as given, before any leading bytes are dropped.
  ex.level = token::levelOfSource(source);
  // These three bytes are dropped once so that they cannot stop the first line from starting with
  // "#".
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  BlockReader reader(reading);
  std::size_t number = 0;
  std::size_t firstLine = 1;
  std::size_t at = 0;
  while (at < source.size()) {
    // On the last line find gives npos, which min turns into the source end; at then passes the
    // end and the loop stops, so a final "\n" adds no empty line.
    const std::size_t end = std::min(source.find('\n', at), source.size());
    std::string_view text = source.substr(at, end - at);
    at = end + 1;
    ++number;
    // Lets CRLF files read the same as LF ones.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (number == 1 && ex.level == token::Level::Two) {
      ex.levelLine = std::string(text);
      firstLine = 2;
      continue;
    }
    // The block is the run of lines that begin with "#"; the program starts
    // at the first line that does not.
    if (text.empty() || text.front() != '#') break;
    reader.line(number, text);
  }
  // Called even when no line was read, so an empty source gets the missing-title problem at
  // firstLine.
  reader.finish(firstLine);
  // The checks made once the block is read come in the order of the lines.
  std::stable_sort(reading.problems.begin(), reading.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return reading;
}

// Kept apart from read. A case with neither ATTENDU nor AFFICHE passes any program, and each such
// case is reported at its CAS line, up to kMaxProblems. An ATTENDU line whose bindings all failed
// also leaves expected empty.
std::vector<Problem> uncheckedCases(const Exercise& exercise) {
  std::vector<Problem> problems;
  for (const Case& c : exercise.cases) {
    if (c.expected.empty() && !c.checksShown && problems.size() < kMaxProblems) {
      problems.push_back({c.line, "ce cas n'attend rien : ajoutez « ATTENDU : … », ou faites-le remplir par "
                                  "sorvane --exercice depuis la solution"});
    }
  }
  return problems;
}

}  // namespace exercise
