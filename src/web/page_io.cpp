/*
 * Implements AFFICHER and LIRE for the page. Lines go to the stream under a heading written once,
 * capped at kMaxShownBytes. A LIRE with no reply given writes its question once and returns Later,
 * so the run pauses until reply() supplies text.
 */
#include "web/page_io.h"

#include "repl/replies.h"

#include "checker/text.h"
#include "platform/run_io.h"

namespace web {

void PageIo::heading() {
  if (headed || !withHeading) return;
  headed = true;
  out << platform::kDisplayHeading;
}

void PageIo::show(std::string_view line) {
  heading();
  // The trace keeps at most its rows' lines, the report at most its limit.
  if (keepingStepLines) stepLines.push_back(checker::visibleText(line));
  // Each line counts its bytes plus a line feed. The line that crosses the cap is replaced by one
  // notice, and every later line is dropped until newLine resets the count.
  if (shownBytes > kMaxShownBytes) return;
  shownBytes += line.size() + 1;
  if (shownBytes > kMaxShownBytes) {
    out << "⚠️  Affichage limité à 1 Mio : les lignes suivantes ne sont pas montrées\n";
    return;
  }
  out << checker::visibleText(line) << '\n';
}

runtime::Io::Reply PageIo::read(std::string_view name) {
  Reply reply;
  if (!given) {
    if (!asked) {
      heading();
      out << repl::replyPrompt(name);
      asked = true;
      lineOpen = true;
    }
    reply.kind = Reply::Kind::Later;
    return reply;
  }
  const std::string text = std::move(*given);
  given.reset();
  out << checker::visibleText(text) << '\n';
  lineOpen = false;
  if (const auto value = runtime::integerReply(text)) {
    asked = false;
    reply.kind = Reply::Kind::Integer;
    reply.value = *value;
    return reply;
  }
  // A reply that is not an integer is echoed, then followed by a note and the question again;
  // asked stays set.
  out << repl::notAnIntegerNote(text) << repl::replyPrompt(name);
  lineOpen = true;
  reply.kind = Reply::Kind::Later;
  return reply;
}

void PageIo::abandon() {
  given.reset();
  if (!lineOpen) return;
  lineOpen = false;
  out << '\n';
}

void PageIo::newLine() {
  asked = false;
  lineOpen = false;
  given.reset();
  shownBytes = 0;
}

}  // namespace web
