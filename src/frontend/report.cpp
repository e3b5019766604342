/*
 * Builds the framed report of a file run: a header with the program's base name and the local date
 * and time, then the outcome, a table of the final variables and the run statistics, then a
 * closing frame. The three print calls are meant to go in that order, all through repl::write.
 * durationText turns an elapsed time into exact text through the fixed-point helpers above it.
 */
#include "frontend/report.h"

#include <cstddef>
#include <ctime>
#include <vector>

#include "platform/platform.h"
#include "repl/session.h"
#include "text/utf8.h"
#include "text/visible.h"

namespace frontend {

namespace {

constexpr std::string_view kTopBorder = "╔══════════════════════════════════════════════════════════════╗";
constexpr std::string_view kBottomBorder = "╚══════════════════════════════════════════════════════════════╝";

// Longest cell of the report's name and value columns, in bytes.
constexpr std::size_t kCellBytes = 23;

using repl::write;

// ".ddd" for the remainder of a fixed-point value with the given number of
// decimals, without trailing zeros; nothing when the remainder is zero.
std::string fractionDigits(std::uint64_t remainder, int decimals) {
  // A zero remainder adds nothing, so a whole value such as 2000ns at 3 decimals shows as "2" with
  // no point.
  if (remainder == 0) return "";
  // Digits are filled from the right so leading zeros stay: remainder 5 at 3 decimals gives "005",
  // then ".005".
  std::string digits(static_cast<std::size_t>(decimals), '0');
  for (int i = decimals - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + remainder % 10);
    remainder /= 10;
  }
  // The remainder is nonzero and below 10^decimals, so some digit is nonzero. Example: 500 at 3
  // decimals gives "500", trimmed to "5", so ".5".
  digits.erase(digits.find_last_not_of('0') + 1);
  return "." + digits;
}

// value / 10^decimals written exactly.
std::string fixedPoint(std::uint64_t value, int decimals) {
  std::uint64_t scale = 1;
  // scale is 10^decimals; callers pass at most 9, so it fits in 64 bits.
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return std::to_string(value / scale) + fractionDigits(value % scale, decimals);
}

}  // namespace

std::string truncateString(std::string_view text) {
  if (text.size() <= kCellBytes) return std::string(text);
  // Example: a 25-byte name keeps its first 20 bytes plus "...", which is 23 bytes, the cell's
  // limit.
  return std::string(text.substr(0, kCellBytes - 3)) + "...";
}

std::string durationText(std::chrono::nanoseconds elapsed) {
  const std::int64_t count = elapsed.count();
  if (count == 0) return "0s";
  // Unsigned magnitude, so the most negative count has one too.
  const std::uint64_t u =
      count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  std::string text;
  if (u < 1'000) {
    text = std::to_string(u) + "ns";
  } else if (u < 1'000'000) {
    // Example: 1500ns gives "1" and ".5", so "1.5µs".
    text = fixedPoint(u, 3) + "µs";
  } else if (u < 1'000'000'000) {
    text = fixedPoint(u, 6) + "ms";
  } else {
    const std::uint64_t seconds = u / 1'000'000'000;
    // Example: 90s is 90'000'000'000ns; seconds is 90, so text is "30s", and minutes is 1, so the
    // result is "1m30s".
    text = std::to_string(seconds % 60) + fractionDigits(u % 1'000'000'000, 9) + "s";
    const std::uint64_t minutes = seconds / 60;
    if (minutes > 0) {
      text = std::to_string(minutes % 60) + "m" + text;
      const std::uint64_t hours = minutes / 60;
      if (hours > 0) text = std::to_string(hours) + "h" + text;
    }
  }
  // The sign is added once, in front of the largest unit.
  return count < 0 ? "-" + text : text;
}

std::string_view baseName(std::string_view path) {
  // The drive is removed before the separator search, so "C:prog.sorvane" gives "prog.sorvane".
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.remove_prefix(2);
  }
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void printExecutionHeader(std::ostream& out, std::string_view path, std::string_view dateTime) {
  write(out, "\n" + std::string(kTopBorder) + "\n");
  write(out, "║  🚀 EXÉCUTION: " + text::padRight(text::visiblePath(baseName(path)), 45) + "  ║\n");
  write(out, "║  📅 " + std::string(dateTime) + "                                     ║\n");
  write(out, std::string(kBottomBorder) + "\n\n");
}

std::string currentDateTime() {
  const std::tm now = platform::localTimeNow();
  char dateTime[64];
  // strftime returns the length written, so the string carries no trailing NUL bytes from the
  // buffer.
  const std::size_t size = std::strftime(dateTime, sizeof dateTime, "%H:%M:%S - %d/%m/%Y", &now);
  return std::string(dateTime, size);
}

void printExecutionHeader(std::ostream& out, std::string_view path) {
  printExecutionHeader(out, path, currentDateTime());
}

void printResults(std::ostream& out, const runtime::Object& result, const runtime::Environment& env,
                  std::chrono::nanoseconds elapsed) {
  // failed also chooses the status line at the end.
  const bool failed = result.kind() == runtime::ObjectKind::Error;
  if (failed) {
    write(out, "❌ ERREUR D'EXÉCUTION:\n");
    write(out, "   " + static_cast<const runtime::Error&>(result).Message + "\n\n");
  } else if (result.kind() != runtime::ObjectKind::Null) {
    write(out, "✅ RÉSULTAT FINAL:\n");
    write(out, "   📊 " + result.String() + "\n\n");
  }

  // Bindings left holding an error are neither shown nor counted.
  std::vector<runtime::Binding> shown;
  // Filtering first keeps the table and the "Variables créées" count in agreement.
  for (const runtime::Binding& b : env.GetAll()) {
    if (b.value->kind() != runtime::ObjectKind::Error) shown.push_back(b);
  }

  if (!shown.empty()) {
    std::string table =
        "💾 ÉTAT FINAL DES VARIABLES:\n"
        "┌─────────────────────────┬─────────────────────────┬─────────────────┐\n"
        "│ Nom                     │ Valeur                  │ Type            │\n"
        "├─────────────────────────┼─────────────────────────┼─────────────────┤\n";
    for (const runtime::Binding& b : shown) {
      table += "│ " + text::padRight(truncateString(b.name), 23) + " │ " +
               text::padRight(truncateString(b.value->String()), 23) + " │ " +
               text::padRight(getTypeName(b.value->Type()), 15) + " │\n";
    }
    table += "└─────────────────────────┴─────────────────────────┴─────────────────┘\n\n";
    write(out, table);
  }

  write(out, "⚡ STATISTIQUES D'EXÉCUTION:\n");
  write(out, "   ⏱️  Temps d'exécution: " + durationText(elapsed) + "\n");
  write(out, "   📊 Variables créées: " + std::to_string(shown.size()) + "\n");
  write(out, failed ? "   ❌ Statut: ERREUR\n" : "   ✅ Statut: SUCCÈS\n");
}

void printExecutionFooter(std::ostream& out) {
  write(out, "\n" + std::string(kTopBorder) + "\n");
  write(out, "║                    🎉 EXÉCUTION TERMINÉE                     ║\n");
  write(out, std::string(kBottomBorder) + "\n");
}

}  // namespace frontend
