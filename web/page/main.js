// The page: a session on one side, a program editor on the other, each with
// an engine worker of its own, so a long run in one never blocks the other.
// First: it takes the page's text before anything changes it.
import "./page_copy.js";
import examples from "sorvane:examples";
import { ExercisePanel } from "./exercise_panel.js";
import { stopRunsByKeys } from "./page_keys.js";
import { createProgramEditor, markErrorLine, markStepLine, setEditable } from "./program_editor.js";
import { ProgramFiles } from "./program_files.js";
import { LevelPicker, levelOf } from "./program_level.js";
import { ProgramLint } from "./program_lint.js";
import { ProgramPanel } from "./program_panel.js";
import { SessionPanel } from "./session_panel.js";
import { setUpTextSize, setUpThemeSwitch } from "./settings_controls.js";
import { TraceView } from "./trace_view.js";

const byId = (id) => document.getElementById(id);

setUpTextSize(byId("text-smaller"), byId("text-larger"));
setUpThemeSwitch(byId("theme"));

const session = new SessionPanel({
  pane: byId("session-pane"),
  terminal: byId("terminal"),
  transcript: byId("transcript"),
  transcriptCopy: byId("transcript-copy"),
  input: byId("line"),
  stopButton: byId("session-stop"),
  restartButton: byId("session-restart"),
  status: byId("session-status"),
});

let files = null;
let program = null;
let level = null;
const lint = new ProgramLint({ list: byId("diagnostics") });
const editor = createProgramEditor({
  parent: byId("editor"),
  onRun: () => program.run(),
  onStep: () => program.startSteps(),
  onChange: (text) => {
    files?.edited(text);
    level?.follow(text);
    // A new text (an example, a file) ends the steps of the old one.
    if (program?.isStepping()) program.stop();
  },
  describedBy: "editor-help",
  extensions: lint.extensions(),
});

const traceView = new TraceView({
  section: byId("trace-view"),
  table: byId("trace-table"),
  note: byId("trace-note"),
  copyButton: byId("trace-copy"),
  downloadButton: byId("trace-download"),
  status: byId("trace-status"),
});

const exercise = new ExercisePanel({
  section: byId("exercise"),
  title: byId("exercise-title"),
  statement: byId("exercise-statement"),
  checkButton: byId("exercise-check"),
  handInButton: byId("exercise-hand-in"),
  results: byId("exercise-results"),
  status: byId("program-status"),
  program: () => editor.state.doc.toString(),
  showTrace: (trace, name) => {
    traceView.show(trace, name);
    if (trace.cut) traceView.note.textContent += ` Le programme continue après ces ${trace.rows.length} pas.`;
    traceView.section.scrollIntoView({ block: "nearest" });
  },
});

files = new ProgramFiles({
  editor,
  examples,
  examplePicker: byId("examples"),
  openButton: byId("open"),
  fileInput: byId("file"),
  saveButton: byId("save"),
  shareButton: byId("share"),
  pageButton: byId("page-copy"),
  fileName: byId("file-name"),
  editedMark: byId("file-edited"),
  status: byId("program-status"),
  keeping: { note: byId("keeping-note"), text: byId("keeping-text"), saveButton: byId("keeping-save") },
  exercise,
});

program = new ProgramPanel({
  pane: byId("program-pane"),
  source: () => editor.state.doc.toString(),
  programName: () => files.document.displayName,
  lineText: (line) => editor.state.doc.line(Math.min(line, editor.state.doc.lines)).text,
  runButton: byId("run"),
  stepButton: byId("step"),
  traceButton: byId("trace"),
  stopButton: byId("program-stop"),
  report: byId("report"),
  reportText: byId("report-text"),
  reportCopy: byId("report-copy"),
  reply: byId("reply"),
  explanation: byId("report-explanation"),
  markErrorLine: (line) => markErrorLine(editor, line),
  showStepLine: (line) => markStepLine(editor, line),
  setEditable: (yes) => setEditable(editor, yes),
  steps: {
    panel: byId("step-panel"),
    back: byId("step-back"),
    next: byId("step-next"),
    continue: byId("step-continue"),
    where: byId("step-where"),
    announce: byId("step-announce"),
    variables: byId("step-variables"),
    empty: byId("step-no-variables"),
  },
  traceView,
});

stopRunsByKeys([
  { element: byId("session-pane"), running: () => session.isRunning(), stop: () => session.stop(),
    interrupt: (event) => session.interrupt(event) },
  { element: byId("program-pane"), running: () => program.isRunning(), stop: () => program.stop() },
]);

files.start(examples.some((example) => example.name === "somme.sorvane") ? "somme.sorvane" : examples[0].name);
// The menu shows the program's level, and the session follows it; the
// program's first line, as start put it in, gives the first session's.
level = new LevelPicker({
  picker: byId("level"),
  text: () => editor.state.doc.toString(),
  change: (change) => editor.dispatch({ changes: change }),
  onLevel: (chosen) => session.setLevel(chosen),
});
session.level = levelOf(editor.state.doc.toString());
level.follow(editor.state.doc.toString());
// The session's engine first: the prompt is what a visitor waits for.
session.open().then(() => {
  program.engine.warmUp();
  lint.engine.warmUp();
});
