/*
 * Turns the parser's failures into findings in one pass, in the order the failures were recorded.
 * Each failure is mapped back to the token at its place and, where it has one, to the token that
 * opened its construct. A construct's failure records the stretch of text it spoils and pushes
 * shadowEnd to that stretch's end. Later failures whose token starts before shadowEnd are kept
 * out, except rejected integers. A finding already stored may be marked erased when a construct's
 * failure explains it better. Erased ones are dropped when the findings are handed back together
 * with the broken stretches.
 */
#include "checker/parse_rules.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "checker/text.h"

namespace checker {

namespace {

using parser::Failure;
using token::TokenType;

// True for the arithmetic and comparison operators and level 2's %, >=, <=, ET and OU. Used both
// to name what a missing value comes after and to spot a statement that starts with an operator.
bool isOperator(TokenType type) {
  switch (type) {
    case TokenType::Plus:
    case TokenType::Minus:
    case TokenType::Asterisk:
    case TokenType::Slash:
    case TokenType::Lt:
    case TokenType::Gt:
    case TokenType::Egal:
    case TokenType::Different:
    // Level 2's, which level 1's lexer never makes.
    case TokenType::Percent:
    case TokenType::GtEq:
    case TokenType::LtEq:
    case TokenType::Et:
    case TokenType::Ou: return true;
    default: return false;
  }
}

// The opener of a block as a message names it.
std::string blockName(TokenType type) {
  // Every type not listed, Si included, gets the SI wording.
  switch (type) {
    case TokenType::Boucle: return "cette BOUCLE";
    case TokenType::Pour: return "ce POUR";
    case TokenType::Tantque: return "ce TANTQUE";
    default: return "ce SI";
  }
}

// Holds the state of one run: the findings made so far, the broken stretches and shadowEnd.
// parseFindings builds a fresh instance for each call.
class ParseRules {
 public:
  ParseRules(const Context& context, const std::set<std::size_t>& empty)
      : c(context), t(context.tokens), emptyStatements(empty) {}

  // Handles each failure against what earlier ones left in found, broken and shadowEnd, so the
  // order of failures decides which ones are shadowed.
  ParseFindings run(const std::vector<parser::ParseFailure>& failures) {
    for (const parser::ParseFailure& failure : failures) {
      // A failure whose offset starts no token yields nothing.
      const std::size_t at = t.at(failure.at.Offset);
      if (at == kNoToken) continue;
      const std::size_t opener = failure.openedAt == parser::kNoOpener ? kNoToken : t.at(failure.openedAt);
      // Every failure after a broken construct and inside its stretch
      // follows from it.
      const bool shadowed = t[at].offset < shadowEnd && failure.failure != Failure::IntegerRejected;
      switch (failure.failure) {
        case Failure::NoExpression:
          if (!shadowed) noExpression(at);
          // LIRE with no name: the rest of its line follows from it.
          if (at > 0 && (t[at - 1].type == TokenType::Lire || lineStatement(at) == TokenType::Lire) && levelTwo()) {
            // Level 2 only: from the missing name to the end of its line is marked broken, so
            // later failures on that line are shadowed even when this one was.
            const std::size_t end = lineEnd(t[at].offset);
            broken.emplace_back(t[at].offset, end);
            shadowEnd = std::max(shadowEnd, end);
          }
          break;
        // A rejected integer is told even inside a broken stretch, since it is read from the text
        // itself.
        case Failure::IntegerRejected: integerRejected(at); break;
        case Failure::TooDeep:
          if (!shadowed) add(Code::TooDeep, at, {});
          // One past the source size is beyond any token's offset, so every later failure except a
          // rejected integer is shadowed.
          shadowEnd = c.source.size() + 1;
          break;
        case Failure::NoClosingParen:
        case Failure::NoAlors:
        case Failure::NoFin:
        case Failure::NoFinAfterSinon:
        case Failure::NoCounter:
        case Failure::NoDe:
        case Failure::NoA:
          // These failures are only told through their opener; without one they yield nothing.
          if (opener != kNoToken) brokenConstruct(failure.failure, at, opener, shadowed);
          break;
        case Failure::LoopUnclosed:
          if (opener != kNoToken && !shadowed) loopUnclosed(opener, at);
          break;
      }
    }
    ParseFindings out;
    // Findings that brokenConstruct erased carry kErased as their length and are dropped here; the
    // rest keep their order.
    for (Finding& finding : found) {
      if (finding.length != kErased) out.findings.push_back(std::move(finding));
    }
    out.brokenConstructs = std::move(broken);
    return out;
  }

 private:
  // Marks an erased finding in its length, and is also findingWithin's "none found".
  static constexpr std::size_t kErased = static_cast<std::size_t>(-1);
  static constexpr const char* kSinonInBlock =
      "SINON vient dans un SI, après ses instructions ALORS : SI … ALORS … SINON … FIN";

  void add(Code code, std::size_t i, std::vector<std::string> args, Standing standing = Standing::Consequence) {
    // A line break points at the end of its line, before a carriage return.
    std::size_t offset = t[i].offset;
    std::size_t length = t[i].length;
    // Example: in "x = 1\n\n" the end token is at offset 7; the loop below steps back over both
    // line feeds to offset 5, right after the 1.
    if (t.isLineBreak(i)) {
      length = 0;
      // With a \r before the line feed, the mark moves onto the \r, so it sits right after the
      // line's last visible character.
      if (offset > 0 && c.source[offset - 1] == '\r') --offset;
    } else if (t[i].type == TokenType::Eof) {
      // Right after the last thing written, not on the empty line after it.
      length = 0;
      while (offset > 0 && offset <= c.source.size() &&
             c.source.substr(offset - 1, 1).find_first_of("\n\r \t") == 0) {
        --offset;
      }
    }
    found.push_back({code, offset, length, std::move(args), standing});
  }

  bool session() const { return c.mode == Mode::Session; }
  bool levelTwo() const { return c.levelTwo(); }

  // The statement word (AFFICHER, LIRE) that starts the line of i, if any.
  TokenType lineStatement(std::size_t i) const {
    // Walks back to the first token after the previous line break or written ;, or to token 0, and
    // returns its type. On "AFFICHER a, b", any index on that line gives Afficher.
    std::size_t k = i;
    while (k > 0 && !t.isLineBreak(k - 1) && t[k - 1].type != TokenType::Semicolon) --k;
    return t[k].type;
  }

  bool atLineBreak(const Finding& f) const {
    // A \r counts too, since add moves a line-break finding back onto a \r that comes before the
    // line feed.
    return f.offset < c.source.size() && (c.source[f.offset] == '\n' || c.source[f.offset] == '\r');
  }

  // The token as a message quotes it.
  std::string quoted(std::size_t i) const {
    if (t[i].type == TokenType::Illegal) return shownCharacter(c.source, t[i].offset);
    if (t[i].type == TokenType::Comment) return "#";
    return std::string(t[i].text);
  }

  // Where a thing was missing, said after what was missing.
  std::string where(std::size_t i) const {
    // Session text is a single line, so its end is told as the end of the line.
    if (t.isLineBreak(i)) return ", avant la fin de la ligne";
    if (t[i].type == TokenType::Semicolon) return ", avant le ;";
    if (t[i].type == TokenType::Eof) return session() ? ", avant la fin de la ligne" : ", avant la fin du fichier";
    return ", à la place de « " + quoted(i) + " »";
  }

  std::size_t lineEnd(std::size_t offset) const {
    // For a line that has a next one, this gives the offset just before the next line's start. For
    // the last line it gives source.size() + 1, which no token's offset reaches, so a stretch that
    // ends there also covers the end token.
    const std::size_t line = c.map.lineOf(offset);
    return line < c.map.lineCount() ? c.map.lineStart(line + 1) - 1 : c.source.size() + 1;
  }

  // Token texts joined by spaces, line breaks left out: a construct written
  // again on one line.
  std::string joined(std::size_t from, std::size_t to) const {
    // Example: "(", "x", "+", "1", ")" give "(x + 1)", with no space after "(" nor before ")".
    // Line breaks, the end and comments are skipped, so a construct spread over several lines
    // comes out on one.
    std::string out;
    for (std::size_t k = from; k <= to && k < t.size(); ++k) {
      if (t.isLineBreak(k) || t[k].type == TokenType::Eof || t[k].type == TokenType::Comment) continue;
      if (!out.empty() && out.back() != '(' && t[k].type != TokenType::RParen) out += ' ';
      out += t[k].text;
    }
    return out;
  }

  // "y = SI c ALORS 1 SINON 0 FIN" from "SI c ALORS y = 1 SINON y = 0 FIN",
  // on one line or several; empty when the SI is not of that form.
  std::string assignedWhole(std::size_t si) const {
    const std::size_t fin = t.closingFin(si);
    if (fin == kNoToken) return {};
    std::size_t alors = kNoToken;
    std::size_t sinon = kNoToken;
    // Only an ALORS or SINON at depth 0 belongs to this SI. A nested SI or BOUCLE raises the depth
    // and its FIN lowers it, so the first outer ALORS and the first outer SINON after it are the
    // ones kept.
    std::size_t depth = 0;
    for (std::size_t k = si + 1; k < fin; ++k) {
      const TokenType type = t[k].type;
      if (type == TokenType::Si || type == TokenType::Boucle) ++depth;
      if (type == TokenType::Fin) --depth;
      if (depth != 0) continue;
      if (type == TokenType::Alors && alors == kNoToken) alors = k;
      if (type == TokenType::Sinon && alors != kNoToken && sinon == kNoToken) sinon = k;
    }
    if (alors == kNoToken) return {};
    // A branch fits when, after its leading line breaks, it is a name, then =, then at least one
    // token before the branch ends. Its value is those tokens joined.
    const auto branch = [&](std::size_t from, std::size_t to, std::string& name, std::string& value) {
      while (from < to && t.isLineBreak(from)) ++from;
      if (from + 2 >= to || t[from].type != TokenType::Ident || t[from + 1].type != TokenType::Assign) return false;
      name = std::string(t[from].text);
      value = joined(from + 2, to - 1);
      return !value.empty();
    };
    std::string name;
    std::string value;
    if (!branch(alors + 1, sinon == kNoToken ? fin : sinon, name, value)) return {};
    // Without a SINON, the other value is the name itself: "SI c ALORS y = 1 FIN" gives "y = SI c
    // ALORS 1 SINON y FIN", which leaves y as it was.
    std::string otherValue = name;
    if (sinon != kNoToken) {
      std::string otherName;
      // Both branches must assign the same name, otherwise nothing is proposed.
      if (!branch(sinon + 1, fin, otherName, otherValue) || otherName != name) return {};
    }
    const std::string condition = joined(si + 1, alors - 1);
    if (condition.empty()) return {};
    return name + " = SI " + condition + " ALORS " + value + " SINON " + otherValue + " FIN";
  }

  void noExpression(std::size_t i) {
    const TokenType type = t[i].type;
    // Read from the text already, or harmless: an empty line, a comment.
    if (type == TokenType::Illegal || type == TokenType::Comment || type == TokenType::Retour ||
        (!levelTwo() && (type == TokenType::Tantque || type == TokenType::Pour))) {
      return;
    }
    // For "-5" the rewriting is "0 - 5", for "-(" it is "0 - (…)", and for anything else it stays
    // empty. The code is MinusSign in every case.
    if (type == TokenType::Minus) {
      const std::size_t next = i + 1;
      std::string rewritten;
      if (next < t.size() && (t[next].type == TokenType::Int || t[next].type == TokenType::Ident)) {
        rewritten = "0 - " + std::string(t[next].text);
      } else if (next < t.size() && t[next].type == TokenType::LParen) {
        rewritten = "0 - (…)";
      }
      add(Code::MinusSign, i, {rewritten});
      return;
    }
    const std::size_t before = i > 0 ? i - 1 : kNoToken;
    std::string what = "une valeur";
    std::string fix;
    // After LIRE and its kin, what is missing is theirs, even where the
    // parse goes on with a statement of nothing.
    if (before != kNoToken && levelTwo()) levelTwoMissing(before, what, fix);
    // The token is treated as starting an empty statement only when level 2 had nothing of its own
    // to say and the tree facts record an empty statement at this offset.
    if (fix.empty() && emptyStatements.count(t[i].offset) > 0) {
      statementStart(i);
      return;
    }
    // The token before the missing value names what was missing. For "x = 3 +" the text becomes
    // "une valeur après « + »"; for "y =" it names y as the one waiting for a value.
    if (before != kNoToken && fix.empty()) {
      const TokenType previous = t[before].type;
      if (isOperator(previous)) {
        what = "une valeur après « " + std::string(t[before].text) + " »";
      } else if (previous == TokenType::Assign && before > 0) {
        what = "la valeur à donner à « " + std::string(t[before - 1].text) + " »";
      } else if (previous == TokenType::LParen) {
        what = "une valeur après « ( »";
      } else if (previous == TokenType::Si) {
        what = "la condition du SI";
      } else if (previous == TokenType::Alors) {
        what = "la valeur après ALORS";
      } else if (previous == TokenType::Sinon) {
        what = "la valeur après SINON";
      } else if (previous == TokenType::De) {
        what = "la valeur de départ après DE";
      } else if (previous == TokenType::A) {
        what = "la valeur de fin après A";
      }
    }
    // A missing value at a line break at level 1 means the expression went on to the next line.
    if (fix.empty() && t.isLineBreak(i)) {
      fix = "une expression tient sur une seule ligne : écrivez la suite sur la même ligne";
    }
    // The three arguments are what was missing, where, and the fix, which may be empty.
    add(Code::MissingValue, i, {what, where(i), fix});
  }

  // What is missing after level 2's words, and how to write it; fix stays
  // empty after any other token.
  void levelTwoMissing(std::size_t before, std::string& what, std::string& fix) {
    switch (t[before].type) {
      case TokenType::Tantque:
        what = "la condition du TANTQUE";
        fix = "TANTQUE condition, puis les instructions à répéter, puis FIN";
        return;
      case TokenType::Afficher:
        what = "ce qu'AFFICHER doit montrer";
        fix = "AFFICHER montre des valeurs et des textes, séparés par des virgules : AFFICHER \"x =\", x";
        return;
      case TokenType::Lire:
        what = "le nom de la variable que LIRE doit remplir";
        fix = "LIRE n donne à n le nombre tapé au clavier";
        return;
      case TokenType::Comma:
        // A comma on a LIRE line wants a name after it; any other comma wants a value to show.
        if (lineStatement(before) == TokenType::Lire) {
          what = "un nom après la virgule";
          fix = "LIRE a, b lit deux nombres, un par ligne";
        } else {
          what = "une valeur après la virgule";
          fix = "AFFICHER montre des valeurs et des textes, séparés par des virgules : AFFICHER \"x =\", x";
        }
        return;
      case TokenType::Non:
        what = "une condition après NON";
        fix = "NON se met devant une condition : NON (x > 3)";
        return;
      default: return;
    }
  }

  // A statement made of a token that starts nothing.
  void statementStart(std::size_t i) {
    switch (t[i].type) {
      case TokenType::Semicolon: return;  // an empty line, or a ; too many
      case TokenType::Fin:
        if (t.finHasOpener(i)) return;  // the FIN of a construct that failed
        // The first argument explains session lines, and only at level 1; otherwise it is empty.
        // The second lists the blocks a FIN can close at this level.
        add(Code::ExtraFin, i,
            {session() && !levelTwo() ? "en session, une BOUCLE ou un SI s'écrit en entier sur une ligne, FIN compris"
                                      : "",
             levelTwo() ? "aucun SI, TANTQUE, POUR ni BOUCLE" : "aucun SI ni aucune BOUCLE"});
        return;
      case TokenType::RParen: add(Code::ExtraParen, i, {}); return;
      case TokenType::Assign: add(Code::ExtraEquals, i, {}); return;
      case TokenType::Alors:
        add(Code::MisplacedKeyword, i, {"ALORS", "ALORS vient après la condition d'un SI, sur la même ligne"});
        return;
      case TokenType::Sinon:
        add(Code::MisplacedKeyword, i,
            {"SINON", levelTwo() ? kSinonInBlock : "SINON vient après la valeur ALORS d'un SI, sur la même ligne"});
        return;
      case TokenType::Comma:
        add(Code::MisplacedKeyword, i, {",", "la virgule sépare ce qu'AFFICHER montre, ou les noms que LIRE lit"});
        return;
      case TokenType::De:
      case TokenType::A:
        add(Code::MisplacedKeyword, i,
            {std::string(t[i].text), "DE et A viennent dans l'en-tête d'une BOUCLE : BOUCLE i DE 1 A 10"});
        return;
      default:
        // Any other token that starts nothing, unless it is an operator, yields no finding.
        if (isOperator(t[i].type)) add(Code::LeadingOperator, i, {std::string(t[i].text)});
        return;
    }
  }

  void integerRejected(std::size_t i) {
    const std::string_view digits = t[i].text;
    // Example: "089" gives OctalDigit with "089" and "89". The digits always have a non-zero
    // character here, since an 8 or 9 is present. Any other rejected number is told as too large.
    // Both kinds stand on their own.
    if (digits.size() > 1 && digits[0] == '0' && digits.find_first_of("89") != std::string_view::npos) {
      const std::size_t first = digits.find_first_not_of('0');
      add(Code::OctalDigit, i, {std::string(digits), std::string(digits.substr(first))}, Standing::OnItsOwn);
    } else {
      add(Code::NumberTooLarge, i, {std::string(digits)}, Standing::OnItsOwn);
    }
  }

  // A kept finding strictly inside (from, to): the problem inside explains
  // the construct's failure. The last one found is returned.
  std::size_t findingWithin(std::size_t from, std::size_t to) const {
    // Scans from the newest finding backwards and stops at the first one at or before from, so it
    // counts on kept offsets rising with their order. Erased and OnItsOwn findings are passed
    // over.
    for (std::size_t k = found.size(); k > 0; --k) {
      const Finding& f = found[k - 1];
      if (f.length == kErased || f.standing == Standing::OnItsOwn) continue;
      if (f.offset <= from) break;
      if (f.offset < to) return k - 1;
    }
    return kErased;
  }

  void brokenConstruct(Failure failure, std::size_t at, std::size_t opener, bool shadowed) {
    const bool isSi = t[opener].type == TokenType::Si;
    const bool isParen = t[opener].type == TokenType::LParen;
    // The stretch the failure spoils: to the construct's own end, else to the
    // end of the line.
    std::size_t partner = isParen ? t.closingParen(opener) : isSi ? t.closingFin(opener) : kNoToken;
    // Only a ( or a SI is looked up for a partner; a BOUCLE, POUR or TANTQUE, or an opener with no
    // partner, spoils up to the end of the failure's line.
    const std::size_t end =
        partner != kNoToken ? t[partner].offset + t[partner].length : lineEnd(t[at].offset);
    // The stretch is recorded and shadowEnd is pushed even for a shadowed failure, so what follows
    // stays hidden.
    broken.emplace_back(t[opener].offset, end);
    shadowEnd = std::max(shadowEnd, end);
    if (shadowed) return;

    // When the failure is at a line break, the upper bound reaches one byte further, so a missing
    // value told at that line break counts as inside.
    const std::size_t inner = findingWithin(t[opener].offset, t[at].offset + (t.isLineBreak(at) ? 1 : 0));
    // SI x ALORS, then a line break where the value should be: the SI was
    // written over several lines.
    if (isSi && !levelTwo() && inner != kErased && found[inner].code == Code::MissingValue &&
        atLineBreak(found[inner])) {
      // Erasing keeps the slot, so indices into found stay valid; run drops the finding at the
      // end.
      found[inner].length = kErased;
      severalLines(opener);
      return;
    }
    // Any other finding inside the construct already accounts for its failure.
    if (inner != kErased) return;

    switch (failure) {
      case Failure::NoClosingParen: {
        const lexer::Position open = c.map.positionOf(t[opener].offset);
        const lexer::Position here = c.map.positionOf(t[at].offset);
        std::string place = open.line == here.line
                                ? "en colonne " + std::to_string(open.column)
                                : "ligne " + std::to_string(open.line) + ", colonne " + std::to_string(open.column);
        add(Code::NoClosingParen, at, {place, where(at)});
        return;
      }
      case Failure::NoAlors:
        // Example: "SI x = 3 ALORS y = 1" gives "SI x == 3 ALORS y = 1". Only the = where the
        // parse failed is doubled; its place is taken relative to the start of its line.
        if (t[at].type == TokenType::Assign) {
          const std::string_view line = c.lineAround(t[at].offset);
          const std::size_t lineStart = static_cast<std::size_t>(line.data() - c.source.data());
          std::string fixed(line);
          fixed.replace(t[at].offset - lineStart, 1, "==");
          add(Code::EqualsInCondition, at, {fixed});
        } else if (levelTwo()) {
          add(Code::NoAlors, at, {where(at), "un SI s'écrit SI condition ALORS, puis ses instructions, puis FIN"});
        } else if (t.isLineBreak(at) && t.closingFin(opener) != kNoToken) {
          severalLines(opener);
        } else {
          add(Code::NoAlors, at, {where(at)});
        }
        return;
      case Failure::NoFin:
      case Failure::NoFinAfterSinon: noFin(failure, at, opener); return;
      case Failure::NoCounter: add(Code::NoCounter, at, loopArgs(at, opener)); return;
      case Failure::NoDe: add(Code::NoDe, at, loopArgs(at, opener)); return;
      case Failure::NoA: add(Code::NoA, at, loopArgs(at, opener)); return;
      default: return;
    }
  }

  // Where, the loop's word and the loop named after a preposition.
  std::vector<std::string> loopArgs(std::size_t at, std::size_t loop) const {
    const bool pour = t[loop].type == TokenType::Pour;
    return {where(at), pour ? "POUR" : "BOUCLE", pour ? "du POUR" : "de la BOUCLE"};
  }

  // A SI block of level 2 that did not end with its FIN: it ran into the
  // end of the text, or met a second SINON.
  void levelTwoNoFin(std::size_t at, std::size_t si) {
    if (t[at].type == TokenType::Sinon) {
      add(Code::SinonAfterSinon, at,
          {at + 1 < t.size() && t[at + 1].type == TokenType::Si ? "« SINON SI »" : "un second « SINON »"});
      return;
    }
    // A session line that ends with the SI still open gets the one-line form as its example.
    if (session() && t[at].type == TokenType::Eof) {
      add(Code::SessionLineOpen, si, {"ce SI", "y = SI x > 5 ALORS 1 SINON 0 FIN"});
      return;
    }
    // Written on one line, with what ALORS gives on it too: its FIN goes at
    // the end of that line, unless the next line goes on with SINON.
    std::size_t k = si + 1;
    while (k < t.size() && !t.isLineBreak(k) && t[k].type != TokenType::Alors && t[k].type != TokenType::Eof) ++k;
    std::size_t end = k;
    while (end < t.size() && !t.isLineBreak(end) && t[end].type != TokenType::Eof) ++end;
    // k stops at the first ALORS on the SI's line, and end stops at that line's break or the end
    // token. The SI counts as written on one line when something follows ALORS on it and the token
    // after the break is not SINON.
    const bool inline_ = k < t.size() && t[k].type == TokenType::Alors && k + 1 < end &&
                         !(end + 1 < t.size() && t[end + 1].type == TokenType::Sinon);
    if (inline_) {
      // Example: "  SI x > 0 ALORS y = 1" gives the fix "ajoutez FIN au bout : SI x > 0 ALORS y =
      // 1 FIN"; trailing spaces, tabs and \r and the line's leading blanks are dropped.
      const std::string_view line = c.lineAround(t[si].offset);
      std::string head(line);
      while (!head.empty() && (head.back() == ' ' || head.back() == '\t' || head.back() == '\r')) head.pop_back();
      const std::size_t lead = head.find_first_not_of(" \t");
      const std::string written = head.substr(lead == std::string::npos ? 0 : lead);
      add(Code::NoFin, end, {"FIN", where(end), "ajoutez FIN au bout : " + written + " FIN"});
      return;
    }
    add(Code::BlockWithoutFin, si, {blockName(TokenType::Si), innerBlocks(si)});
  }

  // The blocks opened inside the one at opener: one of them may be the one
  // that lacks its FIN, its own taken by the outer one.
  std::string innerBlocks(std::size_t opener) const {
    // The scan runs to the end of all tokens, not only up to the failure. A SI right after a SINON
    // continues its SI and does not count as a block of its own.
    for (std::size_t k = opener + 1; k < t.size(); ++k) {
      const TokenType type = t[k].type;
      const bool sinonSi = type == TokenType::Si && t[k - 1].type == TokenType::Sinon;
      if ((type == TokenType::Si && !sinonSi) || type == TokenType::Tantque || type == TokenType::Pour ||
          type == TokenType::Boucle) {
        return ", ou au bout d'un bloc ouvert dans le sien, si c'est celui-là qui n'est pas fermé";
      }
    }
    return {};
  }

  void noFin(Failure failure, std::size_t at, std::size_t si) {
    if (levelTwo()) {
      levelTwoNoFin(at, si);
      return;
    }
    // At level 1, "SI c ALORS y = 1" stops at the =. The finding points at y, with the whole
    // assignment rewritten as one conditional value; that text is empty when assignedWhole finds
    // no such form.
    if (t[at].type == TokenType::Assign && at > 0 && t[at - 1].type == TokenType::Ident) {
      add(Code::AssignmentInSi, at - 1, {assignedWhole(si)});
      return;
    }
    const bool ended = t.isLineBreak(at) || t[at].type == TokenType::Eof;
    // The SI ran to its line's end, yet a FIN closes it on another line, so it was written over
    // several lines.
    if (ended && t.closingFin(si) != kNoToken && !t.sameLine(si, t.closingFin(si))) {
      severalLines(si);
      return;
    }
    if (session() && t[at].type == TokenType::Eof) {
      add(Code::SessionLineOpen, si, {"ce SI", "y = SI x > 5 ALORS 1 SINON 0 FIN"});
      return;
    }
    std::string fix;
    if (ended || t[at].type == TokenType::Semicolon) {
      const std::string_view line = c.lineAround(t[si].offset);
      const std::size_t lineStart = static_cast<std::size_t>(line.data() - c.source.data());
      // head is the SI's line from its start up to the failure, or up to the line's end if that
      // comes first. For example "SI a ALORS 1 SINON 2;" failing at the ; gives the fix "ajoutez
      // FIN au bout : SI a ALORS 1 SINON 2 FIN".
      std::string head(c.source.substr(lineStart, std::min(t[at].offset, lineStart + line.size()) - lineStart));
      while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.pop_back();
      fix = "ajoutez FIN au bout : " + head + " FIN";
    }
    // At NoFin either SINON or FIN could still come; after a SINON, only FIN can.
    add(Code::NoFin, at, {failure == Failure::NoFin ? "SINON ou FIN" : "FIN", where(at), fix});
  }

  void severalLines(std::size_t si) {
    // Uses the assignment form when there is one; otherwise the SI up to its FIN joined on one
    // line, which is empty when no FIN closes it.
    std::string oneLine = assignedWhole(si);
    const std::size_t fin = t.closingFin(si);
    if (oneLine.empty() && fin != kNoToken) oneLine = joined(si, fin);
    add(Code::SiOnSeveralLines, si, {oneLine});
  }

  void loopUnclosed(std::size_t loop, std::size_t at) {
    // The checks run in order: a stray SINON at level 2, then a level-2 file, then a session line
    // at either level, then a level-1 file.
    if (levelTwo() && t[at].type == TokenType::Sinon) {
      // A SINON inside a loop with no SI of its own ends the loop's body.
      add(Code::MisplacedKeyword, at, {"SINON", kSinonInBlock});
      return;
    }
    if (levelTwo() && !session()) {
      add(Code::BlockWithoutFin, loop, {blockName(t[loop].type), innerBlocks(loop)});
      return;
    }
    if (session()) {
      add(Code::SessionLineOpen, loop, {blockName(t[loop].type), "BOUCLE i DE 1 A 10 total = total + i FIN"});
    } else {
      add(Code::LoopWithoutFin, loop, {});
    }
  }

  const Context& c;
  const SourceTokens& t;
  const std::set<std::size_t>& emptyStatements;
  // Kept in the order the failures came; brokenConstruct may mark one of them erased.
  std::vector<Finding> found;
  // Byte ranges from an opener, or from a missing LIRE name, to the construct's end or to the end
  // of its line.
  std::vector<std::pair<std::size_t, std::size_t>> broken;
  // The furthest end of any broken stretch so far. A failure whose token starts before it is
  // shadowed.
  std::size_t shadowEnd = 0;
};

}  // namespace

ParseFindings parseFindings(const Context& context, const std::vector<parser::ParseFailure>& failures,
                            const std::set<std::size_t>& emptyStatements) {
  // Each call builds a fresh ParseRules, since its state serves a single run.
  return ParseRules(context, emptyStatements).run(failures);
}

}  // namespace checker
