// Execution report: the duration form, cell shortening, padding by code
// points, kind names, base names, and the printed report for a few stores.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "evaluator/evaluator.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "text/utf8.h"
#include "frontend/report.h"

namespace {

using std::chrono::nanoseconds;

// Pairs a signed nanosecond count with the exact text durationText must give for it; int64 holds
// both extreme cases at the bottom of the list.
struct DurationCase {
  std::int64_t ns;
  std::string text;
};

// GoogleTest calls this to name a parameter in a failure, so a failing case shows its raw count,
// such as "1050ns", instead of a byte dump of the struct.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.ns << "ns"; }

class DurationForm : public ::testing::TestWithParam<DurationCase> {};

// The comparison is exact, so one extra trailing zero or a different unit symbol fails; the micro
// sign in the expected texts is UTF-8 "µ".
TEST_P(DurationForm, WritesExactUnitsWithoutTrailingZeros) {
  EXPECT_EQ(frontend::durationText(nanoseconds(GetParam().ns)), GetParam().text) << GetParam().ns << "ns";
}

// Nanoseconds in one second, used to build the minute and hour cases.
constexpr std::int64_t kSecond = 1'000'000'000;

// Each unit boundary is crossed: below 1'000 the count is in ns, then µs, ms and s; from 60 s the
// form is minutes and seconds and from 3600 s hours, minutes and seconds, with zero parts kept
// (1m0s, 1h0m0s). Fractions keep every significant digit and drop trailing zeros: 1'050 ns is
// 1.050µs, written 1.05µs. The int64 maximum is 9223372036 s plus 0.854775807 s, and 9223372036 s
// is 2562047 h, 47 m and 16 s. The minimum has one more nanosecond, and a sign is prefixed.
INSTANTIATE_TEST_SUITE_P(
    AcrossUnits, DurationForm,
    ::testing::Values(
        DurationCase{0, "0s"},
        DurationCase{1, "1ns"},
        DurationCase{500, "500ns"},
        DurationCase{999, "999ns"},
        DurationCase{1'000, "1µs"},
        DurationCase{1'001, "1.001µs"},
        DurationCase{1'050, "1.05µs"},
        DurationCase{1'500, "1.5µs"},
        DurationCase{10'000, "10µs"},
        DurationCase{999'000, "999µs"},
        DurationCase{999'999, "999.999µs"},
        DurationCase{1'000'000, "1ms"},
        DurationCase{1'000'001, "1.000001ms"},
        DurationCase{1'234'567, "1.234567ms"},
        DurationCase{100'000'000, "100ms"},
        DurationCase{500'000'000, "500ms"},
        DurationCase{999'999'999, "999.999999ms"},
        DurationCase{kSecond, "1s"},
        DurationCase{kSecond + 1, "1.000000001s"},
        DurationCase{2'500'000'000, "2.5s"},
        DurationCase{10 * kSecond, "10s"},
        DurationCase{60 * kSecond - 1, "59.999999999s"},
        DurationCase{60 * kSecond, "1m0s"},
        DurationCase{90 * kSecond, "1m30s"},
        DurationCase{123 * kSecond + 500'000'000, "2m3.5s"},
        DurationCase{3600 * kSecond - 1, "59m59.999999999s"},
        DurationCase{3600 * kSecond, "1h0m0s"},
        DurationCase{3661 * kSecond + 1, "1h1m1.000000001s"},
        DurationCase{100 * 3600 * kSecond + 20 * kSecond, "100h0m20s"},
        DurationCase{std::numeric_limits<std::int64_t>::max(), "2562047h47m16.854775807s"},
        DurationCase{-1'500, "-1.5µs"},
        DurationCase{std::numeric_limits<std::int64_t>::min(), "-2562047h47m16.854775808s"}));

// The cases are ASCII, so bytes and characters coincide here. Up to 23 bytes pass unchanged; from
// 24 bytes the first 20 plus "..." are kept, so a result is never longer than 23 bytes.
TEST(TruncateString, KeepsUpTo23BytesAndCutsLongerTo20PlusDots) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"x", "x"},
      {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuvw"},      // 23 bytes
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrst..."},     // 24 bytes
      {std::string(200, 'z'), std::string(20, 'z') + "..."},
  };
  // SCOPED_TRACE labels each failure with its input, which the loop alone would not show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(frontend::truncateString(c.in), c.out);
  }
}

// Width is counted in code points, not terminal columns: the rocket counts once and the flag
// twice. Any byte that is not part of a complete sequence counts once: "\xe2\x82" is a three-byte
// lead with one continuation, so it counts 2 and gets one space. Input wider than width is
// returned uncut.
TEST(PadRight, CountsCodePointsNotBytes) {
  const struct {
    std::string in;
    std::size_t width;
    std::string out;
  } cases[] = {
      {"", 3, "   "},
      {"abc", 5, "abc  "},
      {"Booléen", 15, "Booléen        "},            // 7 code points, 8 bytes
      {"été", 5, "été  "},
      {"🚀", 3, "🚀  "},                            // one 4-byte code point
      {"🇫🇷", 3, "🇫🇷 "},                           // a flag is two code points
      {"\xff\xfe", 3, "\xff\xfe "},                  // each stray byte counts once
      {"\xe2\x82", 3, "\xe2\x82 "},                  // a cut-off sequence counts per byte
      {"\xc3\xc3", 3, "\xc3\xc3 "},                  // a lead byte never continues another
      {"abcdefghijklmnopq", 15, "abcdefghijklmnopq"},  // wider: kept whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(text::padRight(c.in, c.width), c.out);
  }
}

// The lookup is case-sensitive, and a tag with no French name, "ERROR" included, is returned
// unchanged.
TEST(GetTypeName, NamesKindsInFrenchAndPassesOthersThrough) {
  EXPECT_EQ(frontend::getTypeName("INTEGER"), "Entier");
  EXPECT_EQ(frontend::getTypeName("BOOLEAN"), "Booléen");
  EXPECT_EQ(frontend::getTypeName("NULL"), "Null");
  EXPECT_EQ(frontend::getTypeName("ERROR"), "ERROR");
  EXPECT_EQ(frontend::getTypeName("integer"), "integer");
}

// Both separators are accepted on any platform, even mixed in one path. The drive form
// "C:prog.sorvane" also yields "prog.sorvane", and a name that begins with a dot is kept whole.
TEST(BaseName, TakesTheTextAfterTheLastSlashOrBackslash) {
  const struct {
    std::string path;
    std::string base;
  } cases[] = {
      {"prog.sorvane", "prog.sorvane"},
      {"a/b/prog.sorvane", "prog.sorvane"},
      {"a\\b\\prog.sorvane", "prog.sorvane"},
      {"a\\b/c\\prog.sorvane", "prog.sorvane"},
      {"/abs/prog.sorvane", "prog.sorvane"},
      {"C:\\dir\\prog.sorvane", "prog.sorvane"},
      {"C:prog.sorvane", "prog.sorvane"},
      {"\\\\serveur\\partage\\prog.sorvane", "prog.sorvane"},
      {".sorvane", ".sorvane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(frontend::baseName(c.path), c.base);
  }
}

// Records what had reached the sink at the last flush.
class FlushRecorder : public std::stringbuf {
 public:
  // The buffer's contents at the latest sync; it stays empty if the stream is never flushed.
  std::string flushed;

 protected:
  // std::ostream::flush calls sync on its buffer, so overriding it captures each flush; returning
  // 0 reports success, so the stream sets no error bit.
  int sync() override {
    flushed = str();
    return 0;
  }
};

// Equal str() and flushed prove that the flush comes after the last write: an earlier flush would
// leave the tail out of flushed.
TEST(ExecutionHeader, FramesTheBaseNameAndDateAndIsFlushed) {
  FlushRecorder sink;
  std::ostream out(&sink);
  // The date is given, so the output is fixed. The path is cut to "été.sorvane", and padding by
  // code points keeps the right border in place although "été" takes 5 bytes.
  frontend::printExecutionHeader(out, "dossier/été.sorvane", "09:05:03 - 07/03/2025");
  const std::string expected =
      "\n"
      "╔══════════════════════════════════════════════════════════════╗\n"
      "║  🚀 EXÉCUTION: été.sorvane                                    ║\n"
      "║  📅 09:05:03 - 07/03/2025                                     ║\n"
      "╚══════════════════════════════════════════════════════════════╝\n"
      "\n";
  EXPECT_EQ(sink.str(), expected);
  EXPECT_EQ(sink.flushed, expected);
}

// A name wider than the pad width is kept whole, as padRight does, so the row ends with two spaces
// and a border past the frame's corners.
TEST(ExecutionHeader, LongBaseNamePushesTheBorderOut) {
  std::ostringstream out;
  const std::string name = std::string(50, 'n') + ".sorvane";
  frontend::printExecutionHeader(out, name, "09:05:03 - 07/03/2025");
  EXPECT_NE(out.str().find("║  🚀 EXÉCUTION: " + name + "  ║\n"), std::string::npos);
}

// With no date argument the current local time is written; only its shape can be checked: a digit
// wherever the pattern has 0, and every other character as in the pattern.
TEST(ExecutionHeader, WritesTheLocalTimeInTheFixedForm) {
  std::ostringstream out;
  frontend::printExecutionHeader(out, "p.sorvane");
  const std::string text = out.str();
  const std::string before = "║  📅 ";
  const std::size_t at = text.find(before);
  ASSERT_NE(at, std::string::npos);
  // 21 is the length of "00:00:00 - 00/00/0000".
  const std::string stamp = text.substr(at + before.size(), 21);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const char shape = std::string("00:00:00 - 00/00/0000")[i];
    if (shape == '0') {
      EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
    } else {
      EXPECT_EQ(stamp[i], shape) << stamp;
    }
  }
  // The stamp always has 21 characters, so the padding after it is the same 37 spaces as the
  // fixed-date row.
  const std::string after = std::string(37, ' ') + "║\n";
  EXPECT_EQ(text.substr(at + before.size() + 21, after.size()), after);
}

// Unlike the header, the footer starts with a blank line and ends without one.
TEST(ExecutionFooter, IsTheClosingFrame) {
  std::ostringstream out;
  frontend::printExecutionFooter(out);
  EXPECT_EQ(out.str(),
            "\n"
            "╔══════════════════════════════════════════════════════════════╗\n"
            "║                    🎉 EXÉCUTION TERMINÉE                     ║\n"
            "╚══════════════════════════════════════════════════════════════╝\n");
}

// The report printed after running source in a fresh store.
std::string reportFor(const std::string& source, nanoseconds elapsed) {
  // Lexes, parses and evaluates in a fresh environment, which must live until printResults has
  // read its bindings.
  lexer::Lexer l = lexer::New(source);
  parser::Parser p = parser::New(l);
  const auto program = p.ParseProgram();
  const auto env = runtime::NewEnvironment();
  // The value of the program or an Error object; the report's first block depends on which.
  const runtime::ObjectRef result = evaluator::Evaluate(program.get(), *env);
  std::ostringstream out;
  // The duration is passed in, not measured, so the statistics line is fixed.
  frontend::printResults(out, *result, *env, elapsed);
  return out.str();
}

// Cells hold 23, 23 and 15 characters between one-space margins, which is why names and values are
// shortened to 23 bytes.
const std::string kTableTop =
    "💾 ÉTAT FINAL DES VARIABLES:\n"
    "┌─────────────────────────┬─────────────────────────┬─────────────────┐\n"
    "│ Nom                     │ Valeur                  │ Type            │\n"
    "├─────────────────────────┼─────────────────────────┼─────────────────┤\n";
const std::string kTableBottom = "└─────────────────────────┴─────────────────────────┴─────────────────┘\n\n";

// A 23-byte name is kept and a 24-byte one cut to 20 plus dots; the int64 maximum, 19 digits, fits
// whole. 1 < 2 shows as "vrai", and the SI with condition 0 and no SINON leaves n null. Rows
// follow the order of first assignment, the result is 1 + 41 = 42, and 1'500 ns reads 1.5µs.
TEST(Results, ValueWithVariablesInBindingOrder) {
  const std::string source =
      "abcdefghijklmnopqrstuvw = 1\n"
      "abcdefghijklmnopqrstuvwx = 9223372036854775807\n"
      "b = 1 < 2\n"
      "n = SI 0 ALORS 1 FIN\n"
      "abcdefghijklmnopqrstuvw + 41\n";
  EXPECT_EQ(reportFor(source, nanoseconds(1'500)),
            "✅ RÉSULTAT FINAL:\n"
            "   📊 42\n"
            "\n" +
                kTableTop +
                "│ abcdefghijklmnopqrstuvw │ 1                       │ Entier          │\n"
                "│ abcdefghijklmnopqrst... │ 9223372036854775807     │ Entier          │\n"
                "│ b                       │ vrai                    │ Booléen         │\n"
                "│ n                       │ null                    │ Null            │\n" +
                kTableBottom +
                "⚡ STATISTIQUES D'EXÉCUTION:\n"
                "   ⏱️  Temps d'exécution: 1.5µs\n"
                "   📊 Variables créées: 4\n"
                "   ✅ Statut: SUCCÈS\n");
}

// An empty program gives no result block and an empty store no table; only the statistics remain,
// with 0 ns written "0s".
TEST(Results, NullResultAndEmptyStoreShowOnlyStatistics) {
  EXPECT_EQ(reportFor("", nanoseconds(0)),
            "⚡ STATISTIQUES D'EXÉCUTION:\n"
            "   ⏱️  Temps d'exécution: 0s\n"
            "   📊 Variables créées: 0\n"
            "   ✅ Statut: SUCCÈS\n");
}

// Only x is listed and counted: the binding that holds the error is left out, and z is absent too.
// The engine's message is printed as it is, in English.
TEST(Results, ErrorShowsBareMessageAndLeavesErrorBindingsOut) {
  EXPECT_EQ(reportFor("x = 1\ny = 1 / 0\nz = 2", nanoseconds(2'000'000)),
            "❌ ERREUR D'EXÉCUTION:\n"
            "   division by zero\n"
            "\n" +
                kTableTop +
                "│ x                       │ 1                       │ Entier          │\n" +
                kTableBottom +
                "⚡ STATISTIQUES D'EXÉCUTION:\n"
                "   ⏱️  Temps d'exécution: 2ms\n"
                "   📊 Variables créées: 1\n"
                "   ❌ Statut: ERREUR\n");
}

// With no listable binding the whole table disappears, header included, and the count is 0.
TEST(Results, OnlyErrorBindingsMeanNoTableAndZeroCount) {
  EXPECT_EQ(reportFor("a = b", nanoseconds(5)),
            "❌ ERREUR D'EXÉCUTION:\n"
            "   identifier not found: b\n"
            "\n"
            "⚡ STATISTIQUES D'EXÉCUTION:\n"
            "   ⏱️  Temps d'exécution: 5ns\n"
            "   📊 Variables créées: 0\n"
            "   ❌ Statut: ERREUR\n");
}

}  // namespace
