#include "text/char_width.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "text/utf8.h"
#include "text/visible.h"

namespace text {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Marks that take no column of their own: combining accents, joiners,
// variation selectors, emoji skin tones and tags. Sorted.
constexpr std::array kZeroWidth{
    Range{0x0300, 0x036F}, Range{0x0483, 0x0489}, Range{0x0591, 0x05BD}, Range{0x05BF, 0x05BF},
    Range{0x05C1, 0x05C2}, Range{0x05C4, 0x05C5}, Range{0x05C7, 0x05C7}, Range{0x0610, 0x061A},
    Range{0x064B, 0x065F}, Range{0x0670, 0x0670}, Range{0x06D6, 0x06DC}, Range{0x06DF, 0x06E4},
    Range{0x0E31, 0x0E31}, Range{0x0E34, 0x0E3A}, Range{0x0E47, 0x0E4E}, Range{0x1AB0, 0x1AFF},
    Range{0x1DC0, 0x1DFF}, Range{0x200B, 0x200F}, Range{0x202A, 0x202E}, Range{0x2060, 0x2064},
    Range{0x20D0, 0x20FF}, Range{0xFE00, 0xFE0F}, Range{0xFE20, 0xFE2F}, Range{0xFEFF, 0xFEFF},
    Range{0x1F3FB, 0x1F3FF}, Range{0xE0020, 0xE007F}, Range{0xE0100, 0xE01EF},
};

// Characters a terminal draws two columns wide: East Asian wide and
// full-width forms, and the emoji shown as pictures by default. Sorted.
constexpr std::array kWide{
    Range{0x1100, 0x115F},   Range{0x231A, 0x231B},   Range{0x2329, 0x232A},   Range{0x23E9, 0x23EC},
    Range{0x23F0, 0x23F0},   Range{0x23F3, 0x23F3},   Range{0x25FD, 0x25FE},   Range{0x2614, 0x2615},
    Range{0x2648, 0x2653},   Range{0x267F, 0x267F},   Range{0x2693, 0x2693},   Range{0x26A1, 0x26A1},
    Range{0x26AA, 0x26AB},   Range{0x26BD, 0x26BE},   Range{0x26C4, 0x26C5},   Range{0x26CE, 0x26CE},
    Range{0x26D4, 0x26D4},   Range{0x26EA, 0x26EA},   Range{0x26F2, 0x26F3},   Range{0x26F5, 0x26F5},
    Range{0x26FA, 0x26FA},   Range{0x26FD, 0x26FD},   Range{0x2705, 0x2705},   Range{0x270A, 0x270B},
    Range{0x2728, 0x2728},   Range{0x274C, 0x274C},   Range{0x274E, 0x274E},   Range{0x2753, 0x2755},
    Range{0x2757, 0x2757},   Range{0x2795, 0x2797},   Range{0x27B0, 0x27B0},   Range{0x27BF, 0x27BF},
    Range{0x2B1B, 0x2B1C},   Range{0x2B50, 0x2B50},   Range{0x2B55, 0x2B55},   Range{0x2E80, 0x303E},
    Range{0x3041, 0x33FF},   Range{0x3400, 0x4DBF},   Range{0x4E00, 0x9FFF},   Range{0xA000, 0xA4CF},
    Range{0xA960, 0xA97F},   Range{0xAC00, 0xD7A3},   Range{0xF900, 0xFAFF},   Range{0xFE10, 0xFE19},
    Range{0xFE30, 0xFE6F},   Range{0xFF00, 0xFF60},   Range{0xFFE0, 0xFFE6},   Range{0x16FE0, 0x16FE4},
    Range{0x17000, 0x18CFF}, Range{0x1B000, 0x1B2FF}, Range{0x1F004, 0x1F004}, Range{0x1F0CF, 0x1F0CF},
    Range{0x1F18E, 0x1F18E}, Range{0x1F191, 0x1F19A}, Range{0x1F200, 0x1F202}, Range{0x1F210, 0x1F23B},
    Range{0x1F240, 0x1F248}, Range{0x1F250, 0x1F251}, Range{0x1F260, 0x1F265}, Range{0x1F300, 0x1F320},
    Range{0x1F32D, 0x1F335}, Range{0x1F337, 0x1F37C}, Range{0x1F37E, 0x1F393}, Range{0x1F3A0, 0x1F3CA},
    Range{0x1F3CF, 0x1F3D3}, Range{0x1F3E0, 0x1F3F0}, Range{0x1F3F4, 0x1F3F4}, Range{0x1F3F8, 0x1F3FA},
    Range{0x1F400, 0x1F43E}, Range{0x1F440, 0x1F440}, Range{0x1F442, 0x1F4FC}, Range{0x1F4FF, 0x1F53D},
    Range{0x1F54B, 0x1F54E}, Range{0x1F550, 0x1F567}, Range{0x1F57A, 0x1F57A}, Range{0x1F595, 0x1F596},
    Range{0x1F5A4, 0x1F5A4}, Range{0x1F5FB, 0x1F64F}, Range{0x1F680, 0x1F6C5}, Range{0x1F6CC, 0x1F6CC},
    Range{0x1F6D0, 0x1F6D2}, Range{0x1F6D5, 0x1F6D7}, Range{0x1F6DC, 0x1F6DF}, Range{0x1F6EB, 0x1F6EC},
    Range{0x1F6F4, 0x1F6FC}, Range{0x1F7E0, 0x1F7EB}, Range{0x1F7F0, 0x1F7F0}, Range{0x1F90C, 0x1F93A},
    Range{0x1F93C, 0x1F945}, Range{0x1F947, 0x1F9FF}, Range{0x1FA70, 0x1FAFF}, Range{0x20000, 0x2FFFD},
    Range{0x30000, 0x3FFFD},
};

template <std::size_t N>
bool inRanges(const std::array<Range, N>& ranges, char32_t codePoint) {
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), codePoint,
                                   [](char32_t value, const Range& range) { return value < range.first; });
  return it != ranges.begin() && codePoint <= std::prev(it)->last;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isRegionalIndicator(char32_t codePoint) { return codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF; }

}  // namespace

int codePointColumns(char32_t codePoint) {
  if (inRanges(kZeroWidth, codePoint)) return 0;
  if (inRanges(kWide, codePoint)) return 2;
  return 1;
}

Cluster clusterAt(std::string_view text, std::size_t at) {
  const CodePoint first = decodeCodePoint(text.substr(at));
  if (!first.valid) return {1, 1};
  // A control or an invisible character stands alone, one cell wide: the
  // editor draws it as U+FFFD, and nothing may glue it to a letter.
  if (isConcealing(first.value)) return {first.width, 1};
  std::size_t end = at + first.width;
  int columns = codePointColumns(first.value);
  // Two regional indicators make one flag, drawn two columns wide.
  if (isRegionalIndicator(first.value) && end < text.size()) {
    const CodePoint second = decodeCodePoint(text.substr(end));
    if (second.valid && isRegionalIndicator(second.value)) {
      end += second.width;
      columns = 2;
    }
  }
  // Marks that combine with it, and whatever a joiner glues on, belong to it.
  while (end < text.size()) {
    const CodePoint next = decodeCodePoint(text.substr(end));
    if (!next.valid) break;
    if (next.value == kZeroWidthJoiner) {
      // A joiner glues a visible character on, never a control.
      if (end + next.width >= text.size()) break;
      const CodePoint joined = decodeCodePoint(text.substr(end + next.width));
      if (!joined.valid || isConcealing(joined.value)) break;
      end += next.width + joined.width;
      continue;
    }
    if (isConcealing(next.value) || codePointColumns(next.value) != 0) break;
    end += next.width;
  }
  return {end - at, columns};
}

namespace {

// A character that takes columns starts a cluster wherever it stands,
// unless a joiner right before it glues it on or it may be half a flag: it
// is no mark for the character before. So does a byte that is no character.
bool surelyStartsCluster(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if ((byte & 0xC0) == 0x80) return false;  // inside a character
  if (at >= 3 && text.substr(at - 3, 3) == "\xE2\x80\x8D") return false;
  const CodePoint point = decodeCodePoint(text.substr(at));
  if (!point.valid) return true;
  return codePointColumns(point.value) != 0 && !isRegionalIndicator(point.value);
}

}  // namespace

std::size_t previousClusterStart(std::string_view text, std::size_t at) {
  // Where characters start depends on what came before them (a flag's
  // second half, a mark): walk from the nearest place known to start one,
  // not from the start of the line, so that a move costs what it crosses.
  std::size_t from = at;
  while (from > 0 && !surelyStartsCluster(text, from - 1)) --from;
  std::size_t start = from > 0 ? from - 1 : 0;
  for (std::size_t i = start; i < at;) {
    start = i;
    i += clusterAt(text, i).bytes;
  }
  return start;
}

int textColumns(std::string_view text) {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Cluster cluster = clusterAt(text, at);
    columns += cluster.columns;
    at += cluster.bytes;
  }
  return columns;
}

}  // namespace text
