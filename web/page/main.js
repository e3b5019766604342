// The page: a session on one side, a program editor on the other, each with
// an engine worker of its own, so a long run in one never blocks the other.
import examples from "sorvane:examples";
import { ProgramPanel } from "./program_panel.js";
import { SessionPanel } from "./session_panel.js";

const byId = (id) => document.getElementById(id);

const session = new SessionPanel({
  terminal: byId("terminal"),
  transcript: byId("transcript"),
  input: byId("line"),
  stopButton: byId("session-stop"),
  restartButton: byId("session-restart"),
  status: byId("session-status"),
});

const program = new ProgramPanel({
  editorHost: byId("editor"),
  examples,
  examplePicker: byId("examples"),
  fileInput: byId("file"),
  fileName: byId("file-name"),
  runButton: byId("run"),
  stopButton: byId("program-stop"),
  report: byId("report"),
});

const opening = examples.find((example) => example.name === "somme.sorvane") ?? examples[0];
program.examplePicker.value = opening.name;
program.load(opening.name, opening.source);
// The session's engine first: the prompt is what a visitor waits for.
session.open().then(() => program.engine.warmUp());
