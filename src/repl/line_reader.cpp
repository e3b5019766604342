/*
 * Turns a ByteSource's bytes into lines: LineReader::next gathers bytes until a line feed, the
 * end, an interruption or the length limit, and drains an over-long line before it reports it.
 */
#include "repl/line_reader.h"

namespace repl {

int StreamBytes::next() {
  std::streambuf* buf = in.rdbuf();
  if (buf == nullptr) return kEnd;
  using traits = std::istream::traits_type;
  const traits::int_type c = buf->sbumpc();
  if (traits::eq_int_type(c, traits::eof())) return kEnd;
  // Going through unsigned char keeps bytes from 0x80 up positive, apart from kEnd and
  // kInterrupted.
  return static_cast<unsigned char>(traits::to_char_type(c));
}

LineReader::Status LineReader::next(std::string& line) {
  line.clear();
  bool readAny = false;
  for (;;) {
    const int c = in.next();
    if (c == ByteSource::kInterrupted) {
      line.clear();
      in.discard();
      return Status::Interrupted;
    }
    // Bytes after the last line feed still form a line, so End comes only when nothing at all was
    // read.
    if (c == ByteSource::kEnd) return readAny ? Status::Line : Status::End;
    readAny = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Status::Line;
    }
    if (line.size() == kMaxLineBytes) {
      // Drop the rest unread so none of an over-long line is ever evaluated.
      int skipped = c;
      while (skipped >= 0 && skipped != '\n') skipped = in.next();
      line.clear();
      if (skipped == ByteSource::kInterrupted) {
        in.discard();
        return Status::Interrupted;
      }
      return Status::TooLong;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace repl
