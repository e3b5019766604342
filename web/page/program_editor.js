// The program's editor: CodeMirror with the language's colours, Tab to
// indent (Échap then Tab leaves, as CodeMirror provides), and Ctrl+Entrée
// (Cmd+Entrée on a Mac) to run. Colours come from the page's style, so the
// editor follows the light and dark themes.
import { EditorState, Prec } from "@codemirror/state";
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars, drawSelection,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { sorvaneLanguage } from "./sorvane_language.js";

const themed = EditorView.theme({
  "&": { color: "var(--ink)", backgroundColor: "var(--editor-paper)" },
  ".cm-content": { caretColor: "var(--ink)" },
  ".cm-cursor, .cm-dropCursor": { borderLeftColor: "var(--ink)" },
  ".cm-gutters": { color: "var(--muted)", backgroundColor: "var(--editor-gutter)", borderRight: "1px solid var(--line)" },
  ".cm-activeLine": { backgroundColor: "var(--editor-active)" },
  ".cm-activeLineGutter": { backgroundColor: "var(--editor-active)", color: "var(--ink)" },
  "&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection": {
    backgroundColor: "var(--editor-selection) !important",
  },
  "&.cm-focused": { outline: "none" },
});

// onRun: Ctrl+Entrée. onChange(text): after every change of the text.
// describedBy: the id of the note that says how to leave the editor.
export function createProgramEditor({ parent, onRun, onChange, describedBy }) {
  return new EditorView({
    parent,
    state: EditorState.create({
      extensions: [
        // Only a line feed ends a line, as in the language: a carriage return
        // stays in the text, shown as a special character.
        EditorState.lineSeparator.of("\n"),
        lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), drawSelection(),
        highlightActiveLine(), history(), sorvaneLanguage, themed,
        // Above the default keys, whose Mod-Enter inserts a blank line.
        Prec.highest(keymap.of([{ key: "Mod-Enter", run: () => { onRun(); return true; } }])),
        keymap.of([...defaultKeymap, ...historyKeymap, indentWithTab]),
        // An explicit tab stop, so that checkers see the scrolling editor's
        // focusable content.
        EditorView.contentAttributes.of({ "aria-label": "Programme", "aria-describedby": describedBy, tabindex: "0" }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange(update.state.doc.toString());
        }),
      ],
    }),
  });
}

export function replaceText(editor, text) {
  editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: text } });
}
