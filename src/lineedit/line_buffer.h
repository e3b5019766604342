// The line being edited and the cursor in it. The cursor always stands at
// the start of a character as the terminal shows it, never inside one: an
// accented letter, a flag or an emoji moves and deletes as one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lineedit {

class LineBuffer {
 public:
  const std::string& text() const { return line; }
  // Byte offset of the cursor in text().
  std::size_t cursor() const { return at; }

  // Replaces the whole line; the cursor goes to its end, or to cursor (a
  // character's start).
  void assign(std::string_view text);
  void assign(std::string_view text, std::size_t cursor);
  void insert(std::string_view text);

  void moveLeft();
  void moveRight();
  void moveHome() { at = 0; }
  void moveEnd() { at = line.size(); }
  // To the start of the word before the cursor, or past the end of the one
  // after it. Words are what stands between blanks.
  void moveWordLeft();
  void moveWordRight();

  void deleteBackward();
  void deleteForward();
  void killToEnd();
  void killToStart();
  // Deletes the word before the cursor and the blanks after it.
  void killWordBackward();

 private:
  std::size_t wordStartBefore(std::size_t from) const;

  std::string line;
  std::size_t at = 0;
};

}  // namespace lineedit
