// The program's editor: CodeMirror with the language's colours, Tab to
// indent (Échap then Tab leaves, as CodeMirror provides), and Ctrl+Entrée
// (Cmd+Entrée on a Mac) to run. Colours come from the page's style, so the
// editor follows the light and dark themes.
import { Compartment, EditorState, Prec, StateEffect, StateField } from "@codemirror/state";
import {
  Decoration, EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars,
  drawSelection,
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

// The line where the last run stopped on an error, shown until the text
// changes or the next run.
const setErrorLine = StateEffect.define();
const errorLine = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    for (const effect of transaction.effects) {
      if (!effect.is(setErrorLine)) continue;
      if (!effect.value) return Decoration.none;
      const { doc } = transaction.state;
      const line = doc.line(Math.min(effect.value, doc.lines));
      return Decoration.set([Decoration.line({
        class: "cm-errorLine", attributes: { title: "Le programme s'est arrêté sur une erreur à cette ligne" },
      }).range(line.from)]);
    }
    return transaction.docChanged ? Decoration.none : marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// line: from 1; null takes the mark away.
export function markErrorLine(editor, line) {
  editor.dispatch({ effects: setErrorLine.of(line) });
}

// The line of the step shown in step mode.
const setStepLine = StateEffect.define();
const stepLine = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    for (const effect of transaction.effects) {
      if (!effect.is(setStepLine)) continue;
      if (!effect.value) return Decoration.none;
      const { doc } = transaction.state;
      const line = doc.line(Math.min(effect.value, doc.lines));
      return Decoration.set([Decoration.line({
        class: "cm-stepLine", attributes: { title: "Le pas montré a exécuté cette ligne" },
      }).range(line.from)]);
    }
    return transaction.docChanged ? Decoration.none : marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// line: from 1, brought into view; null takes the mark away.
export function markStepLine(editor, line) {
  const effects = [setStepLine.of(line)];
  if (line) {
    const { doc } = editor.state;
    effects.push(EditorView.scrollIntoView(doc.line(Math.min(line, doc.lines)).from, { y: "nearest" }));
  }
  editor.dispatch({ effects });
}

// In step mode the text must stay the one that runs.
const editable = new Compartment();

export function setEditable(editor, yes) {
  editor.dispatch({
    effects: editable.reconfigure(yes ? [] : [EditorState.readOnly.of(true), EditorView.editable.of(false)]),
  });
}

// onRun: Ctrl+Entrée; onStep: Ctrl+Maj+Entrée. onChange(text): after every change of the text.
// describedBy: the id of the note that says how to leave the editor.
// extensions: more of them (the checker's).
export function createProgramEditor({ parent, onRun, onStep, onChange, describedBy, extensions = [] }) {
  return new EditorView({
    parent,
    state: EditorState.create({
      extensions: [
        // Only a line feed ends a line, as in the language: a carriage return
        // stays in the text, shown as a special character.
        EditorState.lineSeparator.of("\n"),
        lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), drawSelection(),
        highlightActiveLine(), history(), sorvaneLanguage, themed, errorLine, stepLine, editable.of([]), ...extensions,
        // Above the default keys, whose Mod-Enter inserts a blank line.
        Prec.highest(keymap.of([
          { key: "Mod-Enter", run: () => { onRun(); return true; } },
          { key: "Shift-Mod-Enter", run: () => { onStep(); return true; } },
        ])),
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
