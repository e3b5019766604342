// The checker in the program's editor: while the learner types, each
// diagnostic is underlined, marked in the gutter and told on hover, and all
// of them are listed under the editor, where a click goes to the place. The
// checking runs in an engine worker of its own, so that a long run never
// delays it; it reads the program and runs nothing.
import { linter, lintGutter } from "@codemirror/lint";
import { Engine } from "./engine.js";

// The document offset of a place the checker gives as a line and a column
// from 1, counted in characters (code points), as CodeMirror counts UTF-16
// units.
function offsetOf(doc, lineNumber, column) {
  const line = doc.line(Math.min(Math.max(lineNumber, 1), doc.lines));
  let at = 0;
  for (let left = column - 1; left > 0 && at < line.text.length; left--) {
    at += line.text.codePointAt(at) > 0xffff ? 2 : 1;
  }
  return line.from + at;
}

function rangeOf(doc, { line, column, length }) {
  const from = offsetOf(doc, line, column);
  let to = from;
  for (let left = length; left > 0 && to < doc.length; left--) {
    to += doc.sliceString(to, to + 2).codePointAt(0) > 0xffff ? 2 : 1;
  }
  return { from, to };
}

function describe(d) {
  return d.suggestion ? `${d.message}. Suggestion : ${d.suggestion}.` : `${d.message}.`;
}

export class ProgramLint {
  // list: the element under the editor where the diagnostics are listed.
  constructor({ list }) {
    this.list = list;
    this.engine = new Engine();
    this.view = null;
  }

  // The editor's extensions: the checker as CodeMirror's linter, and the
  // gutter of its marks.
  extensions() {
    return [
      linter((view) => this.check(view), { delay: 300 }),
      lintGutter(),
    ];
  }

  async check(view) {
    this.view = view;
    const doc = view.state.doc;
    let answer;
    try {
      answer = await this.engine.request("check", { source: doc.toString() });
    } catch (error) {
      this.engine.restart();
      console.warn(error);
      return [];
    }
    // The text may have changed while the engine worked: CodeMirror then
    // asks again, and this answer is for a text that is gone.
    if (view.state.doc !== doc) return [];
    const found = answer.diagnostics.map((d) => ({
      ...rangeOf(doc, d), severity: d.severity === "erreur" ? "error" : "warning",
      source: d.code, message: describe(d), checked: d,
    }));
    this.show(found);
    return found;
  }

  show(found) {
    this.list.textContent = "";
    if (found.length === 0) {
      const none = document.createElement("li");
      none.className = "none";
      none.textContent = "Aucun problème trouvé.";
      this.list.append(none);
      return;
    }
    for (const diagnostic of found) {
      const { line, column, severity, message, suggestion } = diagnostic.checked;
      const item = document.createElement("li");
      item.className = diagnostic.severity;
      const place = document.createElement("button");
      place.type = "button";
      place.className = "place";
      place.textContent = `Ligne ${line}, colonne ${column}`;
      place.title = "Aller à cet endroit dans l'éditeur";
      place.addEventListener("click", () => this.goTo(diagnostic.from));
      const text = document.createElement("span");
      text.textContent = ` — ${severity} : ${message}.`;
      item.append(place, text);
      if (suggestion) {
        const fix = document.createElement("span");
        fix.className = "suggestion";
        fix.textContent = ` Suggestion : ${suggestion}`;
        item.append(fix);
      }
      this.list.append(item);
    }
  }

  goTo(offset) {
    if (!this.view) return;
    this.view.dispatch({ selection: { anchor: Math.min(offset, this.view.state.doc.length) }, scrollIntoView: true });
    this.view.focus();
  }
}
