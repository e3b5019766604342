// The program editor and its run: the source goes to an engine worker with
// its file name, and the framed report comes back. A run that goes on too
// long is ended by killing the worker; the program is then run again in a
// fresh one with the stop requested from its first loop turn, which gives
// the console's report of an interrupted run.
import { EditorState } from "@codemirror/state";
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars, drawSelection,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { Engine, stopped } from "./engine.js";
import { sorvaneLanguage } from "./sorvane_language.js";
import { appendText } from "./terminal_text.js";

export class ProgramPanel {
  constructor({ editorHost, examples, examplePicker, fileInput, fileName, runButton, stopButton, report }) {
    Object.assign(this, { examplePicker, fileInput, fileName, runButton, stopButton, report });
    this.engine = new Engine();
    // The run under way, kept so that a stop can run it again.
    this.current = null;
    this.editor = new EditorView({
      parent: editorHost,
      state: EditorState.create({
        extensions: [
          // Only a line feed ends a line, as in the language: a carriage return
          // stays in the text, shown as a special character.
          EditorState.lineSeparator.of("\n"),
          lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), drawSelection(),
          highlightActiveLine(), history(), sorvaneLanguage,
          keymap.of([...defaultKeymap, ...historyKeymap, indentWithTab,
            { key: "Mod-Enter", run: () => { this.run(); return true; } }]),
          EditorView.contentAttributes.of({ "aria-label": "Programme" }),
        ],
      }),
    });

    this.examples = new Map(examples.map((example) => [example.name, example.source]));
    for (const { name } of examples) examplePicker.append(new Option(name, name));
    examplePicker.addEventListener("change", () => this.load(examplePicker.value, this.examples.get(examplePicker.value)));
    fileInput.addEventListener("change", () => this.openFile());
    runButton.addEventListener("click", () => this.run());
    stopButton.addEventListener("click", () => this.stop());
  }

  load(name, source) {
    this.fileName.textContent = name;
    this.editor.dispatch({ changes: { from: 0, to: this.editor.state.doc.length, insert: source } });
  }

  async openFile() {
    const file = this.fileInput.files[0];
    if (!file) return;
    this.load(file.name, await file.text());
    this.examplePicker.value = "";
    this.fileInput.value = "";
  }

  async run() {
    if (this.runButton.disabled) return;
    const request = { fileName: this.fileName.textContent, source: this.editor.state.doc.toString() };
    this.current = request;
    this.setRunning(true);
    this.report.textContent = "";
    const answer = await this.ask({ ...request, stopped: false });
    // A stop took over: it shows the report itself.
    if (answer === stopped) return;
    this.show(answer);
  }

  async stop() {
    if (!this.current) return;
    const request = this.current;
    this.current = null;
    this.engine.restart();
    this.show(await this.ask({ ...request, stopped: true }));
  }

  // The engine may give up (out of memory, say): a fresh one waits for the next run.
  ask(fields) {
    return this.engine.request("run", fields).catch((error) => {
      this.engine.restart();
      console.warn(error);
      return { text: "\n⚠️ Le moteur s'est arrêté, sans doute faute de mémoire.\n" };
    });
  }

  show(answer) {
    this.current = null;
    this.report.textContent = "";
    appendText(this.report, answer.text, "out");
    this.setRunning(false);
  }

  setRunning(running) {
    this.runButton.disabled = running;
    this.stopButton.disabled = !running;
    this.report.classList.toggle("busy", running);
  }
}
