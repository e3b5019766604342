// The interactive session: lines in from a byte stream, banners, echoes,
// errors and variable summaries out. One store lives for the whole session.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace repl {

// Longest line accepted, counted before its line feed (a carriage return
// there included).
inline constexpr std::size_t kMaxLineBytes = 65535;

// Splits a byte stream into lines: the line feed is dropped, and so is a
// carriage return just before it; bytes after the last line feed make a last
// line.
class LineReader {
 public:
  enum class Status { Line, TooLong, End };

  explicit LineReader(std::istream& in) : in(in) {}

  // Line: line holds the next line. TooLong: the line ran past
  // kMaxLineBytes; the rest of it, up to its line feed, has been skipped
  // unread. End: the input is used up or could not be read.
  Status next(std::string& line);

 private:
  std::istream& in;
};

void printWelcomeBanner(std::ostream& out);
void printHelp(std::ostream& out);
void printGoodbye(std::ostream& out);

// Runs the session until a quit command or the end of in.
void Start(std::istream& in, std::ostream& out);

}  // namespace repl
