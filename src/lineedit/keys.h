// The keys a terminal sends, decoded from its bytes: text, control keys and
// escape sequences. Every escape sequence is consumed whole, known or not, so
// none of its bytes can ever be taken for typed text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lineedit {

enum class KeyCode {
  Text,  // one character (or one byte that is not valid UTF-8), in Key::text
  Enter,
  Tab,
  Left,
  Right,
  WordLeft,
  WordRight,
  Home,
  End,
  Up,
  Down,
  Backspace,
  Delete,
  EndOfInput,  // Ctrl+D
  Interrupt,   // Ctrl+C, when the terminal hands it over as a byte
  KillToEnd,   // Ctrl+K
  KillToStart, // Ctrl+U
  KillWord,    // Ctrl+W
  ClearScreen, // Ctrl+L
  PasteStart,
  PasteEnd,
};

struct Key {
  KeyCode code;
  std::string text;  // for KeyCode::Text
  bool pasted = false;

  bool operator==(const Key&) const = default;
};

// Bytes in, keys out. Between the start and the end of a bracketed paste,
// only text, Tab and Enter come out (a carriage return and line feed pair is
// one Enter), and no control byte acts as a key.
class KeyDecoder {
 public:
  // Decodes one more byte, appending the keys it completes to keys.
  void feed(unsigned char byte, std::vector<Key>& keys);
  // True when the bytes so far are the start of something still incomplete
  // (an escape sequence, a character of several bytes).
  bool pending() const { return state != State::Ground; }
  // A paste whose end marker never came is over: what follows is typed.
  void leavePaste() { inPaste = false; }
  // No byte came for a while: a lone Escape or the start of a sequence is
  // dropped; the bytes of an unfinished character are handed out as text.
  void timeOut(std::vector<Key>& keys);

 private:
  enum class State { Ground, Escape, Csi, CsiLinuxFunction, Ss3, Character, SkippedCharacter };

  void ground(unsigned char byte, std::vector<Key>& keys);
  void controlByte(unsigned char byte, std::vector<Key>& keys);
  void startCharacter(unsigned char byte, bool skipped);
  void finishCsi(unsigned char final, std::vector<Key>& keys);
  void emit(KeyCode code, std::vector<Key>& keys, std::string text = {});

  State state = State::Ground;
  bool inPaste = false;
  bool lastWasCarriageReturn = false;
  std::string sequence;       // parameters and intermediates of a CSI sequence
  std::string character;      // bytes of a character under way
  std::size_t characterBytes = 0;
};

}  // namespace lineedit
