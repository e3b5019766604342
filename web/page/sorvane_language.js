// Highlighting for the editor: the language's keywords, its word operators,
// numbers, texts and comments. A text whose first line asks for level 2 has
// level 2's words and operators coloured too; at level 1 those words are
// plain names. Only colours depend on it; what runs is the engine's.
// The colours are the page style's, one set for each theme.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { tags } from "@lezer/highlight";
import { levelOf } from "./program_level.js";

const keywords = new Set(["SI", "ALORS", "SINON", "FIN", "BOUCLE", "DE", "A", "POUR", "RETOUR", "TANTQUE"]);
const wordOperators = new Set(["EGAL", "DIFFERENT", "PLUS_GRAND", "PLUS_PETIT"]);
const levelTwoKeywords = new Set(["AFFICHER", "LIRE"]);
const levelTwoOperators = new Set(["ET", "OU", "NON", "MOD", "PLUS_GRAND_OU_EGAL", "PLUS_PETIT_OU_EGAL"]);
const levelTwoLiterals = new Set(["VRAI", "FAUX"]);

const sorvane = StreamLanguage.define({
  name: "sorvane",
  // lines: those begun so far; level: what the first line asked for.
  startState: () => ({ lines: 0, level: 1 }),
  copyState: (state) => ({ ...state }),
  blankLine(state) {
    state.lines++;
  },
  token(stream, state) {
    if (stream.sol() && stream.pos === 0) state.lines++;
    if (state.lines === 1 && stream.pos === 0 && levelOf(stream.string) === 2) state.level = 2;
    const two = state.level === 2;
    if (stream.eatSpace()) return null;
    if (stream.match(/#.*/)) return "comment";
    if (stream.match(/[A-Za-z_]+/)) {
      const word = stream.current();
      if (keywords.has(word) || (two && levelTwoKeywords.has(word))) return "keyword";
      if (wordOperators.has(word) || (two && levelTwoOperators.has(word))) return "operatorKeyword";
      if (two && levelTwoLiterals.has(word)) return "bool";
      return "variableName";
    }
    if (stream.match(/[0-9]+/)) return "number";
    if (two && stream.match(/"[^"]*"?/)) return "string";
    if (two && stream.match(/>=|<=|%/)) return "operator";
    if (stream.match(/==|!=|[-+*/<>=]/)) return "operator";
    stream.next();
    return null;
  },
  languageData: { commentTokens: { line: "#" } },
});

const colours = HighlightStyle.define([
  { tag: tags.keyword, color: "var(--code-keyword)", fontWeight: "bold" },
  { tag: tags.operatorKeyword, color: "var(--code-word-operator)", fontWeight: "bold" },
  { tag: tags.number, color: "var(--code-number)" },
  { tag: tags.bool, color: "var(--code-number)" },
  { tag: tags.string, color: "var(--code-string)" },
  { tag: tags.comment, color: "var(--code-comment)", fontStyle: "italic" },
  { tag: tags.operator, color: "var(--code-operator)" },
]);

export const sorvaneLanguage = [sorvane, syntaxHighlighting(colours)];
