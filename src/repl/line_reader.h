// The session's input as lines: bytes in from a source (a stream, a file
// descriptor, a console), lines out, with the limit on their length and the
// user's Ctrl+C while a line is awaited.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace repl {

// Longest line accepted, counted before its line feed (a carriage return
// there included).
inline constexpr std::size_t kMaxLineBytes = 65535;

// Where the bytes come from, one at a time.
class ByteSource {
 public:
  static constexpr int kEnd = -1;          // used up, or could not be read
  static constexpr int kInterrupted = -2;  // the user asked to stop while it waited

  ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  virtual ~ByteSource() = default;

  // The next byte (0 to 255), kEnd or kInterrupted.
  virtual int next() = 0;
  // Forgets whatever was read ahead and not handed out yet.
  virtual void discard() {}
  // The prompt just written before the next line is asked for: an input
  // that draws the line being typed (the line editor) draws it again with it.
  virtual void prompt(std::string_view) {}
};

// The bytes of a standard stream. It cannot be interrupted.
class StreamBytes final : public ByteSource {
 public:
  explicit StreamBytes(std::istream& in) : in(in) {}
  int next() override;

 private:
  std::istream& in;
};

// Splits the bytes into lines: the line feed is dropped, and so is a
// carriage return just before it; bytes after the last line feed make a last
// line.
class LineReader {
 public:
  enum class Status { Line, TooLong, End, Interrupted };

  explicit LineReader(ByteSource& in) : in(in) {}

  // Line: line holds the next line. TooLong: the line ran past
  // kMaxLineBytes; the rest of it, up to its line feed, has been skipped
  // unread. End: the input is used up or could not be read. Interrupted: the
  // user stopped the wait; what was typed so far is dropped.
  Status next(std::string& line);
  // The prompt written before the next line (see ByteSource::prompt).
  void prompt(std::string_view text) { in.prompt(text); }

 private:
  ByteSource& in;
};

}  // namespace repl
