// A terminal screen for the line editor's tests: it takes the editor's
// output (text, carriage returns, line feeds, relative cursor moves, clears)
// and keeps the cells, so a test can read the rows a person would see and
// where the cursor stands. Wrapping is the terminal's: a character that does
// not fit goes to the next row, and one written into the last column leaves
// the cursor waiting there until the next character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/char_width.h"

class ScreenModel {
 public:
  explicit ScreenModel(int columns) : columns(columns) {}

  void write(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const char c = bytes[at];
      if (c == '\x1b') {
        at = escape(bytes, at);
      } else if (c == '\r') {
        column = 0;
        ++at;
      } else if (c == '\n') {
        ++row;
        column = std::min(column, columns - 1);
        ++at;
      } else {
        const text::Cluster cluster = text::clusterAt(bytes, at);
        put(std::string(bytes.substr(at, cluster.bytes)), cluster.columns);
        at += cluster.bytes;
      }
    }
  }

  // The rows from the first, each without the blanks at its end.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const std::vector<std::string>& cells : screen) {
      std::string text;
      for (const std::string& cell : cells) text += cell;
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    while (!out.empty() && out.back().empty() && static_cast<int>(out.size()) > row + 1) out.pop_back();
    return out;
  }

  // All the rows one after the other, as wide as the screen, without the
  // blanks at the end: a line that wrapped reads as it was written.
  std::string text() const {
    std::string out;
    for (const std::vector<std::string>& cells : screen) {
      for (const std::string& cell : cells) out += cell;
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
  }

  int cursorRow() const { return row; }
  // The column the cursor shows at: one waiting at the margin shows on the
  // last column.
  int cursorColumn() const { return std::min(column, columns - 1); }

 private:
  std::vector<std::string>& line(int r) {
    if (static_cast<int>(screen.size()) <= r) screen.resize(static_cast<std::size_t>(r) + 1);
    std::vector<std::string>& cells = screen[static_cast<std::size_t>(r)];
    if (static_cast<int>(cells.size()) < columns) cells.resize(static_cast<std::size_t>(columns), " ");
    return cells;
  }

  void put(const std::string& text, int width) {
    if (width == 0) {
      // A mark combines with the character before it.
      if (column > 0) line(row)[static_cast<std::size_t>(column - 1)] += text;
      return;
    }
    if (column + width > columns) {
      ++row;
      column = 0;
    }
    std::vector<std::string>& cells = line(row);
    cells[static_cast<std::size_t>(column)] = text;
    // The second column of a wide character holds nothing of its own.
    for (int i = 1; i < width; ++i) cells[static_cast<std::size_t>(column + i)] = "";
    column += width;
  }

  std::size_t escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return at + 1;
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::string parameters(bytes.substr(at + 2, end - at - 2));
    const char final = end < bytes.size() ? bytes[end] : '\0';
    const int count = parameters.empty() || parameters[0] == '?' ? 1 : std::stoi(parameters);
    switch (final) {
      case 'A':
        row = std::max(0, row - count);
        column = std::min(column, columns - 1);
        break;
      case 'C':
        column = std::min(column + count, columns - 1);
        break;
      case 'H':
        row = column = 0;
        break;
      case 'J':
        if (parameters == "2") {
          screen.clear();
        } else {
          std::vector<std::string>& cells = line(row);
          std::fill(cells.begin() + std::min(column, columns), cells.end(), " ");
          screen.resize(static_cast<std::size_t>(row) + 1);
        }
        break;
      default:  // colours, bracketed paste on and off
        break;
    }
    return end + 1;
  }

  int columns;
  int row = 0;
  int column = 0;
  std::vector<std::vector<std::string>> screen;
};
