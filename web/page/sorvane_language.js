// Highlighting for the editor: the language's keywords, its word operators,
// numbers and comments. Only colours depend on it; what runs is the engine's.
// The colours are the page style's, one set for each theme.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { tags } from "@lezer/highlight";

const keywords = new Set(["SI", "ALORS", "SINON", "FIN", "BOUCLE", "DE", "A", "POUR", "RETOUR", "TANTQUE"]);
const wordOperators = new Set(["EGAL", "DIFFERENT", "PLUS_GRAND", "PLUS_PETIT"]);

const sorvane = StreamLanguage.define({
  name: "sorvane",
  token(stream) {
    if (stream.eatSpace()) return null;
    if (stream.match(/#.*/)) return "comment";
    if (stream.match(/[A-Za-z_]+/)) {
      const word = stream.current();
      if (keywords.has(word)) return "keyword";
      if (wordOperators.has(word)) return "operatorKeyword";
      return "variableName";
    }
    if (stream.match(/[0-9]+/)) return "number";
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
  { tag: tags.comment, color: "var(--code-comment)", fontStyle: "italic" },
  { tag: tags.operator, color: "var(--code-operator)" },
]);

export const sorvaneLanguage = [sorvane, syntaxHighlighting(colours)];
