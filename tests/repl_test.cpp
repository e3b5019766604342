// Interactive session: the fixed texts, the line reader, trimming, the
// variable displays, and whole sessions run over string streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/environment.h"
#include "runtime/interruption.h"
#include "runtime/object.h"
#include "repl/repl.h"
#include "text/utf8.h"
#include "repl/variables.h"
#include "parser/parser.h"
#include "token/level.h"
#include "session_texts.h"

namespace {

using testing_support::goodbye;
using testing_support::kPrompt;
using testing_support::welcome;

using runtime::makeBoolean;
using runtime::makeError;
using runtime::makeInteger;
using runtime::nullValue;



// Returns the help text exactly as the session prints it, so tests can compare it and pull example
// lines out of it.
std::string help() {
  std::ostringstream out;
  repl::printHelp(out);
  return out.str();
}


// Runs a whole session from a fixed input string and returns all of its output, banner included;
// the session ends when the string runs out, unless a quit command comes first.
std::string session(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  repl::Start(in, out);
  return out.str();
}

// The session's output after the welcome banner.
std::string afterBanner(const std::string& input) {
  // The banner is checked as a prefix, then cut off by its byte length, so callers compare only
  // what follows it.
  const std::string all = session(input);
  const std::string banner = welcome();
  EXPECT_EQ(all.compare(0, banner.size(), banner), 0) << "the session must open with the banner";
  return all.substr(banner.size());
}

// Sizes are UTF-8 bytes, not characters: each box-drawing character and emoji counts several
// bytes. Lines are counted as line feeds, and every text opens with one and closes with an empty
// line.
TEST(FixedTexts, HaveTheirExactSizesAndLineCounts) {
  const struct {
    std::string text;
    std::size_t bytes;
    std::size_t lines;
  } cases[] = {{welcome(), 701, 10}, {help(), 1154, 32}, {goodbye(), 606, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text.size(), c.bytes);
    EXPECT_EQ(static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n')), c.lines);
    EXPECT_EQ(c.text.front(), '\n');
    EXPECT_EQ(c.text.substr(c.text.size() - 2), "\n\n");
  }
}

// Both texts are matched with their exact padding around the flag, so changing a single space in
// the banner or the goodbye breaks this test.
TEST(FixedTexts, FlagIsTheRegionalIndicatorPair) {
  const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // U+1F1EB U+1F1F7
  EXPECT_NE(welcome().find("║              " + flag + " LANGAGE DE PROGRAMMATION FRANÇAIS " + flag +
                           "              ║\n"),
            std::string::npos);
  EXPECT_NE(goodbye().find("en français ! " + flag + "             ║\n"), std::string::npos);
}

// --- line reader -----------------------------------------------------------

using Status = repl::LineReader::Status;

// One result of LineReader::next: the status and the line buffer as it stood after the call. The
// defaulted == lets whole vectors of reads be compared at once.
struct Read {
  Status status;
  std::string line;
  bool operator==(const Read&) const = default;
};

// Lets gtest print a Read in failure messages. It shows only the line's byte count, since lines
// here can be 65535 bytes long.
void PrintTo(const Read& r, std::ostream* os) {
  *os << (r.status == Status::Line ? "Line" : r.status == Status::TooLong ? "TooLong" : "End") << "(" << r.line.size()
      << " bytes)";
}

// Reads until End and keeps the End entry too. The same line buffer is reused across calls, so the
// expected "" on End entries shows the reader clears it there.
std::vector<Read> readAll(const std::string& input) {
  std::istringstream in(input);
  repl::StreamBytes bytes(in);
  repl::LineReader reader(bytes);
  std::vector<Read> out;
  std::string line;
  for (;;) {
    const Status status = reader.next(line);
    out.push_back({status, line});
    if (status == Status::End) return out;
  }
}

// A CR is removed only directly before an LF; a last line without an LF still counts as a line,
// and NUL bytes pass through inside a line.
TEST(LineReader, SplitsOnLineFeedsAndDropsTheCarriageReturnBeforeThem) {
  const Read end{Status::End, ""};
  const struct {
    std::string input;
    std::vector<Read> reads;
  } cases[] = {
      {"", {end}},
      {"a\nb\n", {{Status::Line, "a"}, {Status::Line, "b"}, end}},
      {"a\r\nb\r\n", {{Status::Line, "a"}, {Status::Line, "b"}, end}},
      {"last", {{Status::Line, "last"}, end}},
      {"\n\n", {{Status::Line, ""}, {Status::Line, ""}, end}},
      {"a\rb\n", {{Status::Line, "a\rb"}, end}},      // only a CR right before the LF goes
      {"a\r\r\n", {{Status::Line, "a\r"}, end}},
      {std::string("x\0y\n", 4), {{Status::Line, std::string("x\0y", 3)}, end}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(readAll(c.input), c.reads);
  }
}

// The CR counts towards the limit: 65535 bytes plus a CR is 65536 bytes before the LF and is
// refused, while 65534 plus a CR fits. A refused line is skipped up to its LF, and the next line
// reads normally.
TEST(LineReader, Accepts65535BytesAndSkipsLongerLinesWhole) {
  const std::string max(65535, 'a');
  const Read end{Status::End, ""};
  const Read tooLong{Status::TooLong, ""};
  const struct {
    std::string name;
    std::string input;
    std::vector<Read> reads;
  } cases[] = {
      {"65535 then LF", max + "\nz\n", {{Status::Line, max}, {Status::Line, "z"}, end}},
      {"65536 then LF", max + "b\nz\n", {tooLong, {Status::Line, "z"}, end}},
      {"far too long", max + std::string(200000, 'c') + "\nz\n", {tooLong, {Status::Line, "z"}, end}},
      {"65534 + CR", max.substr(1) + "\r\nz", {{Status::Line, max.substr(1)}, {Status::Line, "z"}, end}},
      {"65535 + CR", max + "\r\nz", {tooLong, {Status::Line, "z"}, end}},
      {"65535 at the end", max, {{Status::Line, max}, end}},
      {"65536 at the end", max + "b", {tooLong, end}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.input), c.reads);
  }
}

// --- trimming --------------------------------------------------------------

TEST(TrimSpace, RemovesUnicodeWhiteSpaceFromBothEnds) {
  // Trimming works on decoded code points: U+00C2 is the two bytes C3 82 and stays, and a stray C2
  // or A0 byte is not read as a no-break space. Trimming stops at the first byte that is not white
  // space, so " \xA0x" loses only its space.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {" \t\v\f\r\n", ""},
      {"  aide  ", "aide"},
      {"\u00A0aide\u00A0", "aide"},
      {"\u3000aide\u3000", "aide"},
      {"\u0085\u1680\u2000\u200A\u2028\u2029\u202F\u205Fx\u205F", "x"},
      {"a b", "a b"},                         // inner space stays
      {"\u200Bx\u200B", "\u200Bx\u200B"},     // zero width space is no white space
      {"\u00C2x", "\u00C2x"},
      {"\xC2 x \xA0", "\xC2 x \xA0"},          // stray bytes are not white space
      {" \xA0x", "\xA0x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(text::trimSpace(c.in), c.out);
  }
}

// --- variable displays -----------------------------------------------------

std::string summaryOf(const runtime::Environment& env) {
  // Captures the short line of variables the session prints after a result.
  std::ostringstream out;
  repl::showEnvironmentChanges(out, env);
  return out.str();
}

// Captures the full variables table printed for the VARIABLES command.
std::string tableOf(const runtime::Environment& env) {
  std::ostringstream out;
  repl::showVariables(out, env);
  return out.str();
}

// The names are set in alphabetical order. Beyond three, only a count follows: with 10 bindings,
// 10 - 3 gives "+7 autres".
TEST(Summary, ListsUpToThreeItemsThenCountsTheRest) {
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  const struct {
    int count;
    std::string summary;
  } cases[] = {
      {0, ""},
      {1, "💾 Variables: a=1"},
      {3, "💾 Variables: a=1, b=2, c=3"},
      {4, "💾 Variables: a=1, b=2, c=3... (+1 autres)"},
      {10, "💾 Variables: a=1, b=2, c=3... (+7 autres)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto env = runtime::NewEnvironment();
    for (int i = 0; i < c.count; ++i) env->Set(names[i], makeInteger(i + 1));
    EXPECT_EQ(summaryOf(*env), c.summary);
  }
}

// Error bindings are left out of both the listed items and the count. Here a, b, c and d remain,
// so three are shown and one is counted. False prints as "faux" and null as "null".
TEST(Summary, SkipsErrorBindingsWhenChoosingAndCounting) {
  auto env = runtime::NewEnvironment();
  env->Set("e", makeError("boom"));
  EXPECT_EQ(summaryOf(*env), "");
  env->Set("a", makeInteger(1));
  env->Set("f", makeError("boom"));
  env->Set("b", makeBoolean(false));
  env->Set("c", nullValue());
  env->Set("d", makeInteger(4));
  EXPECT_EQ(summaryOf(*env), "💾 Variables: a=1, b=faux, c=null... (+1 autres)");
}

// Each column is 17 characters wide between borders: a space, then a cell padded to 15, then a
// space.
const std::string kVariablesTop =
    "\n📊 VARIABLES ACTUELLES:\n"
    "┌─────────────────┬─────────────────┬─────────────────┐\n"
    "│ Nom             │ Valeur          │ Type            │\n"
    "├─────────────────┼─────────────────┼─────────────────┤\n";
const std::string kVariablesBottom = "└─────────────────┴─────────────────┴─────────────────┘\n";

// An empty store gets this one line instead of a table, without the frame.
TEST(VariablesTable, EmptyStoreHasItsOwnText) {
  EXPECT_EQ(tableOf(*runtime::NewEnvironment()), "📭 Aucune variable définie\n");
}

// A store holding only errors is not treated as empty: the frame is drawn, with no rows.
TEST(VariablesTable, StoreOfErrorsOnlyShowsAnEmptyFrame) {
  auto env = runtime::NewEnvironment();
  env->Set("e", makeError("boom"));
  EXPECT_EQ(tableOf(*env), kVariablesTop + kVariablesBottom);
}

// Cells are padded by code points, so "Booléen" (7 code points, 8 bytes) gets 8 spaces. Longer
// cells are written whole and push the border out instead of being cut. Rows follow the order the
// bindings were set, and the error binding gets no row.
TEST(VariablesTable, PadsByCodePointsAndWidensForLongCells) {
  auto env = runtime::NewEnvironment();
  env->Set("x", makeInteger(5));
  env->Set("erreur", makeError("boom"));
  env->Set("b", makeBoolean(true));
  env->Set("n", nullValue());
  // The lowest 64-bit value is written as -9223372036854775807 - 1, because 9223372036854775808
  // does not fit in a signed literal.
  env->Set("nom_de_plus_de_quinze", makeInteger(-9223372036854775807 - 1));
  EXPECT_EQ(tableOf(*env), kVariablesTop +
                               "│ x               │ 5               │ Entier          │\n"
                               "│ b               │ vrai            │ Booléen         │\n"
                               "│ n               │ null            │ Null            │\n"
                               "│ nom_de_plus_de_quinze │ -9223372036854775808 │ Entier          │\n" +
                               kVariablesBottom);
}

// --- whole sessions --------------------------------------------------------

TEST(Session, EndOfInputRightAwayLeavesBannerAndOnePrompt) {
  // End of input at the first prompt ends the session with no goodbye text.
  EXPECT_EQ(session(""), welcome() + kPrompt);
}

// Only the all-caps French words, the lower-case French words and the lower-case English words are
// commands. Any other casing falls through to evaluation as an identifier. White space, Unicode
// included, is trimmed before matching, and a blank line just brings back the prompt.
TEST(Session, EachCommandWordActsAndNothingElseIsACommand) {
  const std::string clear = "✨ Environnement effacé\n\n";
  const std::string empty = "📭 Aucune variable définie\n";
  const struct {
    std::string line;
    std::string output;  // after the prompt that precedes the line
  } cases[] = {
      {"AIDE", help() + kPrompt},
      {"aide", help() + kPrompt},
      {"help", help() + kPrompt},
      {"SORTIR", goodbye()},
      {"sortir", goodbye()},
      {"exit", goodbye()},
      {"quit", goodbye()},
      {"EFFACER", clear + kPrompt},
      {"effacer", clear + kPrompt},
      {"clear", clear + kPrompt},
      {"VARIABLES", empty + kPrompt},
      {"variables", empty + kPrompt},
      {"vars", empty + kPrompt},
      {" \t\u00A0aide\u3000 ", help() + kPrompt},
      {"Aide", "❌ Erreur: identifier not found: Aide\n\n" + kPrompt},
      {"Sortir", "❌ Erreur: identifier not found: Sortir\n\n" + kPrompt},
      {"HELP", "❌ Erreur: identifier not found: HELP\n\n" + kPrompt},
      {"Quit", "❌ Erreur: identifier not found: Quit\n\n" + kPrompt},
      {"Clear", "❌ Erreur: identifier not found: Clear\n\n" + kPrompt},
      {"VARS", "❌ Erreur: identifier not found: VARS\n\n" + kPrompt},
      {"", kPrompt},
      {" \t \u00A0 ", kPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The line after the command shows whether the session went on.
    EXPECT_EQ(afterBanner(c.line + "\n"), kPrompt + c.output);
  }
}

// The example lines of one section of the help: its indented lines up to the
// next empty line, without the operator list.
std::vector<std::string> helpExamples(const std::string& heading) {
  // The section starts at the line equal to the heading and ends at the first empty line. Lines of
  // spaces only, and lines that mention the operators, are skipped. A heading that is not found
  // gives no examples.
  std::istringstream text(help());
  std::vector<std::string> examples;
  bool inSection = false;
  for (std::string line; std::getline(text, line);) {
    if (line == heading) {
      inSection = true;
    } else if (inSection && line.empty()) {
      break;
    } else if (inSection && line.find_first_not_of(' ') != std::string::npos &&
               line.find("Opérateurs") == std::string::npos) {
      examples.push_back(line);
    }
  }
  return examples;
}

// Turns the example lines back into typed input, each ending with a line feed.
std::string typed(const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  return input;
}

// The CONDITIONS examples run twice with different set-ups, so both branches are checked. The name
// typed alone must echo its value right after a prompt, and no error marker may appear anywhere.
TEST(Session, HelpExamplesDoWhatTheySay) {
  const struct {
    std::string setUp;
    std::string heading;
    std::string name;
    std::string value;
  } cases[] = {
      {"x = 10\n", "🔀 CONDITIONS:", "y", "1"},
      {"x = 3\n", "🔀 CONDITIONS:", "y", "0"},
      {"", "🔄 BOUCLES:", "total", "55"},
      {"", "📖 EXEMPLES:", "resultat", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading + " after " + c.setUp);
    const std::vector<std::string> examples = helpExamples(c.heading);
    ASSERT_FALSE(examples.empty());
    // The name typed alone at the end echoes its value.
    const std::string output = session(c.setUp + typed(examples) + c.name + "\n");
    EXPECT_NE(output.find(kPrompt + "📊 " + c.name + " = " + c.value + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("❌"), std::string::npos) << output;
  }
}

// The output ends with the goodbye and no further prompt, so "x = 1" is never read.
TEST(Session, QuitStopsBeforeLaterLines) {
  EXPECT_EQ(afterBanner("quit\nx = 1\n"), kPrompt + goodbye());
}

TEST(Session, EchoesCanonicalTextUpTo50Bytes) {
  const std::string name46(46, 'a');  // "<name> = 1" is 50 bytes
  const std::string name47(47, 'a');
  // The echo is the statement's canonical text, so "2 + 3" comes back as "(2 + 3)". With 47
  // characters the text "<name> = 1" is 51 bytes, over 50, and "Résultat:" replaces it.
  EXPECT_EQ(afterBanner("x = 5\n2 + 3\n"), kPrompt + "📊 x = 5 = 5\n💾 Variables: x=5\n" + kPrompt +
                                                "📊 (2 + 3) = 5\n💾 Variables: x=5\n" + kPrompt);
  EXPECT_EQ(afterBanner(name46 + " = 1\n"), kPrompt + "📊 " + name46 + " = 1 = 1\n💾 Variables: " + name46 + "=1\n" +
                                                kPrompt);
  EXPECT_EQ(afterBanner(name47 + " = 1\n"),
            kPrompt + "📊 Résultat: 1\n💾 Variables: " + name47 + "=1\n" + kPrompt);
}

TEST(Session, ResultWithoutVariablesLeavesAnEmptyLine) {
  // With no bindings the summary is empty, but its line feed is still written, leaving an empty
  // line.
  EXPECT_EQ(afterBanner("2 + 3\n"), kPrompt + "📊 (2 + 3) = 5\n\n" + kPrompt);
}

TEST(Session, NullResultWritesOnlySummaryAndLineFeed) {
  // A SI whose condition fails gives null. Nothing but the summary and its line feed is written: a
  // bare line feed with no bindings, and "💾 Variables: x=1" once x exists.
  EXPECT_EQ(afterBanner("SI 1 PLUS_GRAND 2 ALORS 1 FIN\nx = 1\nSI 0 ALORS 1 FIN\n"),
            kPrompt + "\n" + kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt + "💾 Variables: x=1\n" + kPrompt);
}

TEST(Session, LineWithoutStatementsIsInvalidAndShowsNoSummary) {
  // A line that is only a comment has no statements. It is reported as invalid, and no summary
  // follows, even though x is bound.
  EXPECT_EQ(afterBanner("x = 1\n# rien\n"),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt + "❌ Expression invalide\n\n" + kPrompt);
}

TEST(Session, ErrorsKeepEarlierBindingsAndHideErrorOnes) {
  // The failed "y = z" leaves y unbound, since the summary still shows only x. An error leaves
  // earlier bindings as they were.
  EXPECT_EQ(afterBanner("x = 1\ny = z\n10 / (x - 1)\n"),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: identifier not found: z\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: division by zero\n💾 Variables: x=1\n" + kPrompt);
}

TEST(Session, ClearDropsEveryVariable) {
  // After EFFACER, x is unknown and the VARIABLES command shows the empty-store text.
  EXPECT_EQ(afterBanner("x = 1\nEFFACER\nx\nvars\n"),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt + "✨ Environnement effacé\n\n" + kPrompt +
                "❌ Erreur: identifier not found: x\n\n" + kPrompt + "📭 Aucune variable définie\n" + kPrompt);
}

// Both inputs must give the same output.
TEST(Session, CrLfAndAMissingFinalLineFeedBehaveLikeLineFeeds) {
  const std::string expected = kPrompt + "📊 x = 5 = 5\n💾 Variables: x=5\n" + kPrompt + "📊 x = 5\n💾 Variables: x=5\n" +
                               kPrompt;
  EXPECT_EQ(afterBanner("x = 5\r\nx\r\n"), expected);
  EXPECT_EQ(afterBanner("x = 5\nx"), expected);
}

TEST(Session, OverLongLineIsRefusedWholeAndTheSessionGoesOn) {
  // fits is 5 + 65530 = 65535 bytes; over reaches 65536 bytes before its "; z = 3"; overWithCr is
  // 5 + 65530 + 1 = 65536 bytes. The closing table shows only x, so y, z and w were never bound.
  // The last call checks a 70000-byte line with no final line feed.
  const std::string refused = "❌ Ligne trop longue (plus de 65535 octets)\n\n";
  // 65,535 bytes: accepted (trailing spaces are trimmed before evaluation).
  const std::string fits = "x = 1" + std::string(65530, ' ');
  // 65,536 bytes: refused, and nothing of it runs, not even past the limit.
  const std::string over = "y = 2" + std::string(65531, ' ') + "; z = 3";
  // A carriage return before the line feed counts towards the limit.
  const std::string overWithCr = "w = 4" + std::string(65530, ' ') + "\r";
  EXPECT_EQ(afterBanner(fits + "\n" + over + "\n" + overWithCr + "\nvars\n"),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt + refused + kPrompt + refused + kPrompt +
                kVariablesTop + "│ x               │ 1               │ Entier          │\n" + kVariablesBottom +
                kPrompt);
  EXPECT_EQ(afterBanner(std::string(70000, 'v')), kPrompt + refused + kPrompt);
}

// Input typed at a console: text, with a Ctrl+C wherever the script has a
// kInterrupted.
class ScriptedInput final : public repl::ByteSource {
 public:
  // Each entry is one byte value, or the interrupt marker; once the script is used up, every read
  // returns kEnd.
  explicit ScriptedInput(std::vector<int> script) : script(std::move(script)) {}
  static std::vector<int> keys(const std::string& text) { return {text.begin(), text.end()}; }

  // The flag is raised as the marker is returned, before the reader sees it.
  int next() override {
    if (at == script.size()) return kEnd;
    const int c = script[at++];
    // A real console raises the flag along with the interrupted read.
    if (c == kInterrupted) runtime::RequestInterruption();
    return c;
  }
  // Counts each request from the reader to discard pending input; the tests check there is exactly
  // one per Ctrl+C.
  void discard() override { ++discards; }

  int discards = 0;

 private:
  std::vector<int> script;
  std::size_t at = 0;
};

// Drives the session through Run with this file's byte source instead of a stream, and cuts off
// the banner by its length.
std::string typedSession(ScriptedInput& input) {
  std::ostringstream out;
  repl::LineReader reader(input);
  repl::Run(reader, out);
  return out.str().substr(welcome().size());
}

// The typed "abc" is dropped without being evaluated, x keeps its value, and the session lowers
// the flag itself afterwards.
TEST(Session, CtrlCAtThePromptDropsTheTypedTextAndGoesOn) {
  std::vector<int> script = ScriptedInput::keys("x = 1\nabc");
  script.push_back(repl::ByteSource::kInterrupted);
  for (int c : ScriptedInput::keys("x\n")) script.push_back(c);
  ScriptedInput input(script);
  EXPECT_EQ(typedSession(input), kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt +
                                     "\n🚪 Tapez 'SORTIR' pour quitter\n" + kPrompt + "📊 x = 1\n💾 Variables: x=1\n" +
                                     kPrompt);
  EXPECT_EQ(input.discards, 1);
  EXPECT_FALSE(runtime::InterruptionRequested());
}

TEST(Session, CtrlCDuringALineStopsItAndKeepsTheStore) {
  // The flag is up before the line runs, as if Ctrl+C came while it was
  // read: a line with a loop or without one stops, and nothing of it binds.
  struct RaiseOnLoop final : repl::ByteSource {
    std::string text = "x = 1\nz = BOUCLE i DE 1 A 1000000000000 FIN\nz\nw = 2 * 3\nw\n";
    std::size_t at = 0;
    int next() override {
      if (at == text.size()) return kEnd;
      if (text.compare(at, 4, "z = ") == 0 || text.compare(at, 4, "w = ") == 0) runtime::RequestInterruption();
      return static_cast<unsigned char>(text[at++]);
    }
  } input;
  std::ostringstream out;
  repl::LineReader reader(input);
  repl::Run(reader, out);
  EXPECT_EQ(out.str().substr(welcome().size()),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: exécution interrompue\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: identifier not found: z\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: exécution interrompue\n💾 Variables: x=1\n" + kPrompt +
                "❌ Erreur: identifier not found: w\n💾 Variables: x=1\n" + kPrompt);
  EXPECT_FALSE(runtime::InterruptionRequested());
}

// The Ctrl+C comes after 70000 bytes, yet Interrupted is reported rather than TooLong, and the
// line is left empty. No session runs here, so the test lowers the flag itself.
TEST(LineReader, InterruptionInsideAnOverLongLineIsStillAnInterruption) {
  std::vector<int> script = ScriptedInput::keys(std::string(70000, 'a'));
  script.push_back(repl::ByteSource::kInterrupted);
  ScriptedInput input(script);
  repl::LineReader reader(input);
  std::string line;
  EXPECT_EQ(reader.next(line), Status::Interrupted);
  EXPECT_EQ(line, "");
  runtime::ClearInterruption();
}

// A source of input that records, at each read, what the output had flushed.
class WatchedInput : public std::streambuf {
 public:
  explicit WatchedInput(std::string text) : text(std::move(text)) {}
  std::vector<std::string> seenBeforeReads;
  std::string flushed;

 protected:
  int_type underflow() override {
    if (at >= text.size()) return traits_type::eof();
    // At the first byte of each line, whatever the output had flushed so far is recorded. Reaching
    // end of input records nothing, so two lines give two records.
    if (at == 0 || text[at - 1] == '\n') seenBeforeReads.push_back(flushed);
    current = text[at++];
    // A one-character get area makes the stream call underflow again for the next byte.
    setg(&current, &current, &current + 1);
    return traits_type::to_int_type(current);
  }

 private:
  std::string text;
  std::size_t at = 0;
  char current = 0;
};

// On each flush, copies everything written so far into the watched input.
class FlushingSink : public std::stringbuf {
 public:
  // Holds a reference to the pointer, so the sink can be made before the input it reports to; it
  // stays silent while the pointer is null.
  explicit FlushingSink(WatchedInput*& input) : input(input) {}

 protected:
  int sync() override {
    if (input != nullptr) input->flushed = str();
    return 0;
  }

 private:
  WatchedInput*& input;
};

TEST(Session, PromptIsFlushedBeforeEachRead) {
  WatchedInput* watched = nullptr;
  FlushingSink sink(watched);
  WatchedInput input("x = 1\naide\n");
  watched = &input;
  std::istream in(&input);
  std::ostream out(&sink);
  repl::Start(in, out);
  ASSERT_EQ(input.seenBeforeReads.size(), 2u);
  for (const std::string& seen : input.seenBeforeReads) {
    EXPECT_EQ(seen.substr(seen.size() - kPrompt.size()), kPrompt);
  }
  // The first record shows the banner and the prompt already flushed before the first byte was
  // read.
  EXPECT_EQ(input.seenBeforeReads[0], welcome() + kPrompt);
}

}  // namespace

namespace {

// The page runs a line's evaluation in slices: the same text comes out in
// the end, and a stop between two slices keeps what the loop had done.
TEST(SessionInSlices, WritesWhatTheLineWritesOnceDone) {
  // The same line is run once whole through HandleLine as the reference, then in slices of 50
  // turns; 1000 turns give about twenty pauses, so at least ten are required.
  machine::RunOptions slices;
  slices.turnsPerSlice = 50;
  slices.turnsBetweenLooks = 10;
  const std::string line = "x = BOUCLE i DE 1 A 1000 y = i * 2 FIN";
  std::ostringstream whole;
  repl::Session plain(whole);
  ASSERT_TRUE(plain.HandleLine(line));
  std::ostringstream sliced;
  repl::Session session(sliced);
  int pauses = 0;
  for (auto state = session.StartLine(line, slices); state == repl::Session::LineState::Running;
       state = session.ContinueLine()) {
    // Output stays empty until the line is Done, then it must equal the unsliced output.
    EXPECT_EQ(sliced.str(), "") << "nothing is written before the line is done";
    ++pauses;
  }
  EXPECT_GE(pauses, 10);
  EXPECT_EQ(sliced.str(), whole.str());
  EXPECT_EQ(sliced.str(), "📊 x = BOUCLE i DE 1 A 1000 { y = (i * 2)\n } FIN = 2000\n💾 Variables: i=1000, y=2000, x=2000\n");
}

// Two slices of 500 turns pass before the stop, so i is at least 1000. The session lowers the flag
// itself, and y equals i because each finished turn had already assigned it.
TEST(SessionInSlices, AStopBetweenSlicesKeepsTheLoopsProgress) {
  machine::RunOptions slices;
  slices.turnsPerSlice = 500;
  slices.turnsBetweenLooks = 100;
  std::ostringstream out;
  repl::Session session(out);
  ASSERT_EQ(session.StartLine("BOUCLE i DE 1 A 1000000000000 y = i FIN", slices), repl::Session::LineState::Running);
  ASSERT_EQ(session.ContinueLine(), repl::Session::LineState::Running);
  runtime::RequestInterruption();
  ASSERT_EQ(session.ContinueLine(), repl::Session::LineState::Done);
  EXPECT_FALSE(runtime::InterruptionRequested());
  const std::string text = out.str();
  // rfind at position 0 checks that the text starts with the error and the summary.
  ASSERT_EQ(text.rfind("❌ Erreur: exécution interrompue\n💾 Variables: i=", 0), 0u) << text;
  const auto i = session.environment().Get("i").first;
  EXPECT_GE(std::stoll(i->String()), 1000);
  EXPECT_EQ(session.environment().Get("y").first->String(), i->String());
}

}  // namespace

namespace {

// Runs a session at level 2 through Run, which prints the level line after the banner.
std::string levelTwoSession(const std::string& input) {
  std::istringstream in(input);
  repl::StreamBytes bytes(in);
  repl::LineReader reader(bytes);
  std::ostringstream out;
  repl::Run(reader, out, token::Level::Two);
  return out.str();
}

// At level 2 the session says so once, and an entry that opens a block goes
// on with ".. " until its FIN, then runs as one, its lines shown before the
// variables.
TEST(LevelTwoSession, ContinuesAnOpenBlockUntilItsFin) {
  // The TANTQUE line opens a block, so each of the three lines up to FIN is read after ".. ". The
  // block then runs as one: its AFFICHER lines come before the summary, with no echo line. Only a
  // prefix is compared, leaving the goodbye unchecked.
  const std::string out = levelTwoSession("n = 0\nTANTQUE n < 2\n  n = n + 1\n  AFFICHER \"tour\", n\nFIN\nSORTIR\n");
  const std::string banner = welcome();
  ASSERT_EQ(out.substr(0, banner.size()), banner);
  const std::string rest = out.substr(banner.size());
  const std::string levelLine =
      "🎓 Niveau 2 : TANTQUE, POUR, SI en bloc, AFFICHER, LIRE, -x, %, >=, <=, ET, OU, NON, VRAI, FAUX\n\n";
  ASSERT_EQ(rest.substr(0, levelLine.size()), levelLine);
  const std::string expected = kPrompt + "📊 n = 0 = 0\n💾 Variables: n=0\n" + kPrompt + ".. .. .. " +
                               "tour 1\ntour 2\n💾 Variables: n=2\n" + kPrompt;
  EXPECT_EQ(rest.substr(levelLine.size(), expected.size()), expected);
}

// A SI closed on its line, or a SINON SI chain with one FIN, needs no more.
TEST(LevelTwoSession, CountsTheBlocksLeftOpen) {
  using token::Level;
  // A SINON SI chain needs one FIN in all, a FIN after # is inside a comment and closes nothing,
  // and extra FINs leave the count at 0, not below.
  EXPECT_EQ(parser::blocksLeftOpen("SI x ALORS 1 SINON 0 FIN", Level::Two), 0);
  EXPECT_EQ(parser::blocksLeftOpen("SI x ALORS", Level::Two), 1);
  EXPECT_EQ(parser::blocksLeftOpen("SI x ALORS\ny = 1\nSINON SI z ALORS\n", Level::Two), 1);
  EXPECT_EQ(parser::blocksLeftOpen("POUR i DE 1 A 3\nTANTQUE VRAI\nBOUCLE j DE 1 A 2", Level::Two), 3);
  EXPECT_EQ(parser::blocksLeftOpen("TANTQUE x # FIN\n", Level::Two), 1);
  EXPECT_EQ(parser::blocksLeftOpen("FIN FIN", Level::Two), 0);
}

}  // namespace
