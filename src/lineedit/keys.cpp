#include "lineedit/keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "text/utf8.h"

namespace lineedit {

namespace {

constexpr unsigned char kEscape = 0x1B;
// Longest parameter text kept from a CSI sequence; anything longer is no key.
constexpr std::size_t kMaxSequence = 32;

struct ControlKey {
  unsigned char byte;
  KeyCode code;
};

// Control bytes outside a paste. Ctrl+B/F/P/N are the usual stand-ins for
// the arrows.
constexpr std::array kControlKeys{
    ControlKey{0x01, KeyCode::Home},        ControlKey{0x02, KeyCode::Left},
    ControlKey{0x03, KeyCode::Interrupt},   ControlKey{0x04, KeyCode::EndOfInput},
    ControlKey{0x05, KeyCode::End},         ControlKey{0x06, KeyCode::Right},
    ControlKey{0x08, KeyCode::Backspace},   ControlKey{0x09, KeyCode::Tab},
    ControlKey{0x0A, KeyCode::Enter},       ControlKey{0x0B, KeyCode::KillToEnd},
    ControlKey{0x0C, KeyCode::ClearScreen}, ControlKey{0x0D, KeyCode::Enter},
    ControlKey{0x0E, KeyCode::Down},        ControlKey{0x10, KeyCode::Up},
    ControlKey{0x15, KeyCode::KillToStart}, ControlKey{0x17, KeyCode::KillWord},
    ControlKey{0x7F, KeyCode::Backspace},
};

struct FinalKey {
  char final;
  KeyCode code;
  KeyCode withCtrl;  // with the Ctrl modifier (parameter 5)
};

// ESC [ … final and ESC O final: arrows, Home and End.
constexpr std::array kFinalKeys{
    FinalKey{'A', KeyCode::Up, KeyCode::Up},        FinalKey{'B', KeyCode::Down, KeyCode::Down},
    FinalKey{'C', KeyCode::Right, KeyCode::WordRight}, FinalKey{'D', KeyCode::Left, KeyCode::WordLeft},
    FinalKey{'H', KeyCode::Home, KeyCode::Home},    FinalKey{'F', KeyCode::End, KeyCode::End},
};

struct TildeKey {
  int number;
  KeyCode code;
};

// ESC [ number ~
constexpr std::array kTildeKeys{
    TildeKey{1, KeyCode::Home},         TildeKey{3, KeyCode::Delete},     TildeKey{4, KeyCode::End},
    TildeKey{7, KeyCode::Home},         TildeKey{8, KeyCode::End},        TildeKey{200, KeyCode::PasteStart},
    TildeKey{201, KeyCode::PasteEnd},
};

bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
using text::isContinuation;

// Length of the UTF-8 sequence of several bytes a byte starts, 0 if it
// starts none.
std::size_t sequenceLength(unsigned char byte) { return byte < 0x80 ? 0 : text::sequenceLength(byte); }

// The numbers of a CSI sequence's parameters ("1;5" gives 1 and 5). None if
// it holds anything but digits and semicolons, as private and reply
// sequences do.
std::optional<std::array<int, 2>> parameters(std::string_view text) {
  std::array<int, 2> numbers{1, 1};
  std::size_t index = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view field = text.substr(0, end);
    if (!field.empty()) {
      int value = 0;
      const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || ptr != field.data() + field.size()) return std::nullopt;
      if (index < numbers.size()) numbers[index] = value;
    }
    ++index;
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return numbers;
}

}  // namespace

void KeyDecoder::emit(KeyCode code, std::vector<Key>& keys, std::string text) {
  keys.push_back(Key{code, std::move(text), inPaste});
}

void KeyDecoder::feed(unsigned char byte, std::vector<Key>& keys) {
  switch (state) {
    case State::Ground:
      ground(byte, keys);
      return;
    case State::Escape:
      if (byte == '[') {
        state = State::Csi;
        sequence.clear();
      } else if (byte == 'O') {
        state = State::Ss3;
      } else if (byte == kEscape) {
        // The first Escape stands alone; the second may start a sequence.
      } else if (sequenceLength(byte) != 0) {
        startCharacter(byte, true);  // Alt with a character: dropped
      } else {
        state = State::Ground;  // Alt with a key: dropped
      }
      return;
    case State::Csi:
      if (byte >= 0x20 && byte <= 0x3F) {
        if (sequence.size() <= kMaxSequence) sequence.push_back(static_cast<char>(byte));
      } else if (byte == '[' && sequence.empty()) {
        state = State::CsiLinuxFunction;  // the Linux console's F1 to F5: ESC [ [ letter
      } else if (isFinalByte(byte)) {
        state = State::Ground;
        finishCsi(byte, keys);
      } else {
        state = State::Ground;  // broken off: the sequence is dropped, the byte counts
        ground(byte, keys);
      }
      return;
    case State::CsiLinuxFunction:
    case State::Ss3:
      if (isFinalByte(byte)) {
        if (state == State::Ss3 && !inPaste) {
          for (const FinalKey& key : kFinalKeys) {
            if (key.final == static_cast<char>(byte)) emit(key.code, keys);
          }
        }
        state = State::Ground;
      } else {
        state = State::Ground;
        ground(byte, keys);
      }
      return;
    case State::Character:
    case State::SkippedCharacter:
      if (!isContinuation(byte)) {
        const bool skipped = state == State::SkippedCharacter;
        state = State::Ground;
        if (!skipped) {
          for (char each : character) emit(KeyCode::Text, keys, std::string(1, each));
        }
        ground(byte, keys);
        return;
      }
      character.push_back(static_cast<char>(byte));
      if (character.size() == characterBytes) {
        if (state == State::Character) emit(KeyCode::Text, keys, character);
        state = State::Ground;
      }
      return;
  }
}

void KeyDecoder::ground(unsigned char byte, std::vector<Key>& keys) {
  const bool afterCarriageReturn = lastWasCarriageReturn;
  lastWasCarriageReturn = byte == '\r';
  if (byte == kEscape) {
    state = State::Escape;
  } else if (byte == '\n' && afterCarriageReturn) {
    // The second half of a carriage return and line feed pair.
  } else if (byte < 0x20 || byte == 0x7F) {
    controlByte(byte, keys);
  } else if (byte < 0x80) {
    emit(KeyCode::Text, keys, std::string(1, static_cast<char>(byte)));
  } else if (sequenceLength(byte) != 0) {
    startCharacter(byte, false);
  } else {
    emit(KeyCode::Text, keys, std::string(1, static_cast<char>(byte)));
  }
}

void KeyDecoder::controlByte(unsigned char byte, std::vector<Key>& keys) {
  if (inPaste) {
    // Pasted text is text: only its line breaks and tabs mean anything.
    if (byte == '\r' || byte == '\n') emit(KeyCode::Enter, keys);
    if (byte == '\t') emit(KeyCode::Tab, keys);
    return;
  }
  for (const ControlKey& key : kControlKeys) {
    if (key.byte == byte) emit(key.code, keys);
  }
}

void KeyDecoder::startCharacter(unsigned char byte, bool skipped) {
  state = skipped ? State::SkippedCharacter : State::Character;
  character.assign(1, static_cast<char>(byte));
  characterBytes = sequenceLength(byte);
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<Key>& keys) {
  if (sequence.size() > kMaxSequence) return;
  const std::optional<std::array<int, 2>> numbers = parameters(sequence);
  if (!numbers) return;
  const auto [number, modifier] = *numbers;
  if (final == '~') {
    for (const TildeKey& key : kTildeKeys) {
      if (key.number != number) continue;
      // A start inside a paste, or an end outside one, means nothing.
      if (key.code == KeyCode::PasteStart) {
        if (!inPaste) emit(key.code, keys);
        inPaste = true;
      } else if (key.code == KeyCode::PasteEnd) {
        if (inPaste) emit(key.code, keys);
        inPaste = false;
      } else if (!inPaste) {
        emit(key.code, keys);
      }
    }
    return;
  }
  if (inPaste) return;
  for (const FinalKey& key : kFinalKeys) {
    if (key.final == static_cast<char>(final)) emit(modifier == 5 ? key.withCtrl : key.code, keys);
  }
}

void KeyDecoder::timeOut(std::vector<Key>& keys) {
  if (state == State::Character) {
    for (char each : character) emit(KeyCode::Text, keys, std::string(1, each));
  }
  state = State::Ground;
}

}  // namespace lineedit
