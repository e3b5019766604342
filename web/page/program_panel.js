// The program's run: the editor's text goes to an engine worker with the
// program's name, and the framed report comes back. The worker runs it in
// slices, so a stop ends it where it is, with the console's report of an
// interrupted run: the variables as the run left them, the time it took. A
// run that fails has its error explained in French under the report, and
// its line marked in the editor. Step by step, the run pauses after each
// statement: its line is marked in the editor and the variables shown, and
// the steps already seen can be seen again. A run with steps ends with its
// trace table (trace_view.js). At level 2, AFFICHER's lines show in the
// report as the run writes them, steps included, and LIRE pauses the run
// with an input field at the end of the report: Entrée sends the reply,
// Échap stops the run.
import { AccessibleCopy } from "./accessible_text.js";
import { Engine } from "./engine.js";
import { watchSidewaysOverflow } from "./overflow_signs.js";
import { ConsoleText } from "./terminal_text.js";
import { dialogOpen } from "./dialogs.js";

// The keys of the step mode, as KeyboardEvent names them; Échap stops, as
// it stops any run.
export const stepKeys = { next: "F10", back: "F9", continue: "F8" };

export class ProgramPanel {
  // source(): the program's text; programName(): the name its report shows;
  // lineText(n): the editor's line n; showStepLine(n): marks it, null unmarks;
  // setEditable(yes): whether the editor takes typing; traceView: shows a
  // trace or hides it.
  constructor({
    pane, source, programName, lineText, runButton, stepButton, traceButton, stopButton, report, reportText,
    reportCopy, reply, explanation, markErrorLine, showStepLine, setEditable, steps, traceView,
  }) {
    Object.assign(this, {
      pane, source, programName, lineText, runButton, stepButton, traceButton, stopButton, report, reply, explanation,
      markErrorLine, showStepLine, setEditable, steps, traceView,
    });
    this.runningSign = pane.querySelector(".running-sign");
    this.text = new ConsoleText(reportText, reply.parentElement);
    this.copy = new AccessibleCopy(reportCopy);
    this.showOverflow = watchSidewaysOverflow(report);
    this.engine = new Engine();
    // "run" while a run goes to its end, "step" from the first step to the
    // report; null otherwise.
    this.mode = null;
    // In step mode: the steps seen, the one shown, and whether the engine
    // is working on a request (the next step, the end).
    this.seen = [];
    this.at = -1;
    this.working = false;
    // Paused at LIRE: { toNextStep } of the request that paused; null otherwise.
    this.awaiting = null;
    reply.addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      this.sendReply();
    });
    runButton.addEventListener("click", () => this.run());
    stepButton.addEventListener("click", () => this.startSteps());
    traceButton.addEventListener("click", () => this.run({ trace: true }));
    stopButton.addEventListener("click", () => this.stop());
    steps.next.addEventListener("click", () => this.next());
    steps.back.addEventListener("click", () => this.back());
    steps.continue.addEventListener("click", () => this.continue());
    document.addEventListener("keydown", (event) => this.onKey(event), { capture: true });
  }

  isRunning() {
    return this.mode !== null;
  }

  isStepping() {
    return this.mode === "step";
  }

  onKey(event) {
    if (this.mode !== "step" || dialogOpen() || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
      return;
    }
    const action = { [stepKeys.next]: () => this.next(), [stepKeys.back]: () => this.back(),
      [stepKeys.continue]: () => this.continue() }[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  }

  // trace: every step recorded, for the trace table.
  async run({ trace = false } = {}) {
    if (this.runButton.disabled) return;
    this.begin("run");
    this.answered(await this.ask("run", { fileName: this.programName(), source: this.source(), trace }), false);
  }

  // What the engine answered a request that ran the program on; toNextStep:
  // the request was for the next step.
  answered(answer, toNextStep) {
    if (answer.awaitingReply) {
      this.awaitReply(answer.text, toNextStep);
    } else if (this.mode === "step") {
      this.stepAnswer(answer);
    } else {
      this.show(answer);
    }
  }

  // The report so far, LIRE's question last, and the field for the reply.
  awaitReply(text, toNextStep) {
    this.awaiting = { toNextStep };
    this.working = false;
    this.showSoFar(text);
    const question = text.slice(text.lastIndexOf("\n") + 1).trim();
    this.reply.setAttribute("aria-label", `Réponse à la question ${question}`);
    this.reply.value = "";
    this.reply.hidden = false;
    this.updateStepControls();
    this.reply.focus({ preventScroll: true });
    this.report.scrollTop = this.report.scrollHeight;
    this.report.scrollLeft = 0;
  }

  async sendReply() {
    if (!this.awaiting) return;
    const { toNextStep } = this.awaiting;
    const reply = this.reply.value;
    this.endReply();
    this.working = true;
    this.updateStepControls();
    this.answered(await this.ask("runReply", { reply, toNextStep }), toNextStep);
  }

  endReply() {
    this.awaiting = null;
    this.reply.hidden = true;
    this.reply.value = "";
  }

  // The report as the run has written it so far.
  showSoFar(text) {
    this.text.clear();
    this.copy.clear();
    this.text.append(text, "out");
    this.copy.append(text);
    this.showOverflow();
  }

  async startSteps() {
    if (this.stepButton.disabled) return;
    this.begin("step");
    this.seen = [];
    this.at = -1;
    // Nothing of an earlier run's steps, in case the first step waits for LIRE.
    this.steps.where.textContent = "";
    this.steps.variables.replaceChildren();
    this.steps.empty.hidden = false;
    this.steps.panel.hidden = false;
    this.setEditable(false);
    this.working = true;
    this.updateStepControls();
    this.answered(await this.ask("stepStart", { fileName: this.programName(), source: this.source() }), true);
    // The keyboard where the next key is wanted.
    if (this.mode === "step" && !this.awaiting) this.steps.next.focus({ preventScroll: true });
  }

  // Suivant: a step seen already, or the engine's next one.
  async next() {
    if (this.mode !== "step" || this.working || this.awaiting) return;
    if (this.at < this.seen.length - 1) {
      this.at++;
      this.showStep();
      return;
    }
    this.working = true;
    this.updateStepControls();
    this.answered(await this.ask("stepNext"), true);
  }

  // Précédent: the step before, as it was shown, without running anything.
  back() {
    if (this.mode !== "step" || this.at <= 0 || this.awaiting) return;
    this.at--;
    this.showStep();
  }

  async continue() {
    if (this.mode !== "step" || this.working || this.awaiting) return;
    this.working = true;
    this.updateStepControls();
    this.answered(await this.ask("stepContinue"), false);
  }

  // A run going to its end, or a step under way, ends at the engine's next
  // slice, which answers with the report; between steps, or at LIRE's
  // question, the run ends at once.
  async stop() {
    if (this.awaiting) {
      this.endReply();
      this.working = true;
      this.updateStepControls();
      this.answered(await this.ask("runStop"), false);
    } else if (this.mode === "run" || (this.mode === "step" && this.working)) {
      this.engine.stop();
    } else if (this.mode === "step") {
      this.working = true;
      this.updateStepControls();
      this.stepAnswer(await this.ask("stepStop"));
    }
  }

  begin(mode) {
    this.endReply();
    this.mode = mode;
    this.setRunning(true);
    this.text.clear();
    this.copy.clear();
    this.explain(null);
    this.traceView.hide();
  }

  stepAnswer(answer) {
    this.working = false;
    if (answer.finished) {
      this.endSteps();
      this.show(answer);
      return;
    }
    // AFFICHER's lines so far, under the report's header.
    this.showSoFar(answer.shown);
    this.seen.push(answer.step);
    this.at = this.seen.length - 1;
    this.showStep();
  }

  endSteps() {
    this.steps.panel.hidden = true;
    this.showStepLine(null);
    this.setEditable(true);
    this.seen = [];
    this.at = -1;
  }

  showStep() {
    const step = this.seen[this.at];
    this.showStepLine(step.line);
    const rows = step.variables.map((variable) => {
      const row = document.createElement("tr");
      if (variable.isNew) row.className = "new";
      else if (variable.changed) row.className = "changed";
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = variable.name;
      const value = document.createElement("td");
      const text = document.createElement("span");
      text.className = "value";
      text.textContent = variable.text;
      value.append(text);
      if (variable.isNew || variable.changed) {
        const mark = document.createElement("span");
        mark.className = "change-mark";
        mark.textContent = variable.isNew ? "nouvelle" : "modifiée";
        value.append(" ", mark);
      }
      row.append(name, value);
      return row;
    });
    this.steps.variables.replaceChildren(...rows);
    this.steps.empty.hidden = rows.length > 0;
    const changes = step.variables.filter((variable) => variable.isNew || variable.changed)
      .map((variable) => `${variable.name} = ${variable.text}${variable.isNew ? " (nouvelle)" : ""}`);
    const again = this.at < this.seen.length - 1 ? " (déjà vu)" : "";
    this.steps.where.textContent = `Pas ${this.at + 1}${again} · ligne ${step.line} : ${this.lineText(step.line).trim()}`;
    this.steps.announce.textContent = `Pas ${this.at + 1}${again}, ligne ${step.line}. ` +
      (changes.length > 0 ? changes.join(", ") : "Aucune variable modifiée") + ".";
    this.updateStepControls();
  }

  updateStepControls() {
    const busy = this.working || this.awaiting !== null;
    this.steps.back.disabled = busy || this.at <= 0;
    this.steps.next.disabled = busy;
    this.steps.continue.disabled = busy;
    this.pane.classList.toggle("stepping", this.mode === "step");
    this.runningSign.classList.toggle("shown", (this.mode === "run" && !this.awaiting) || this.working);
  }

  // The engine may give up (out of memory, say): a fresh one waits for the next run.
  ask(kind, fields = {}) {
    return this.engine.request(kind, fields).catch((error) => {
      this.engine.restart();
      console.warn(error);
      return { finished: true, text: "\n⚠️ Le moteur s'est arrêté, sans doute faute de mémoire.\n" };
    });
  }

  show(answer) {
    if (this.mode === "step") this.endSteps();
    this.endReply();
    this.mode = null;
    this.text.clear();
    this.copy.clear();
    this.text.append(answer.text, "out");
    this.copy.append(answer.text);
    this.explain(answer);
    if (answer.trace) this.traceView.show(answer.trace, this.programName());
    this.report.scrollTop = 0;
    this.report.scrollLeft = 0;
    this.showOverflow();
    const focusWasLost = this.setRunning(false);
    // The report's top in sight with some of its lines, when the page is too
    // short for both panes.
    const top = this.report.getBoundingClientRect().top;
    if (top < 0 || top > window.innerHeight - 150) this.report.scrollIntoView({ block: "start" });
    if (focusWasLost) this.runButton.focus({ preventScroll: true });
  }

  // The error's explanation under the report and its line in the editor;
  // nothing for a run that did not fail.
  explain(answer) {
    const text = answer?.explanation ?? "";
    this.explanation.textContent = text ? `💡 ${text}` : "";
    this.explanation.hidden = !text;
    this.markErrorLine(text && answer.errorLine > 0 ? answer.errorLine : null);
  }

  // Returns whether the focus was on a button that the change disables or
  // had disabled, or hides, so that the caller can give it back.
  setRunning(running) {
    const focused = document.activeElement;
    const lost = focused === document.body || focused === null ||
      [this.runButton, this.stepButton, this.traceButton, this.stopButton, this.reply].includes(focused) ||
      this.steps.panel.contains(focused);
    for (const button of [this.runButton, this.stepButton, this.traceButton]) button.disabled = running;
    this.stopButton.disabled = !running;
    this.report.classList.toggle("busy", running);
    this.updateStepControls();
    return lost;
  }
}
