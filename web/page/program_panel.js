// The program's run: the editor's text goes to an engine worker with the
// program's name, and the framed report comes back. A run that goes on too
// long is ended by killing the worker; the program is then run again in a
// fresh one with the stop requested from its first loop turn, which gives
// the console's report of an interrupted run. A run that fails has its
// error explained in French under the report, and its line marked in the
// editor.
import { AccessibleCopy } from "./accessible_text.js";
import { Engine, stopped } from "./engine.js";
import { watchSidewaysOverflow } from "./overflow_signs.js";
import { ConsoleText } from "./terminal_text.js";

export class ProgramPanel {
  // source(): the program's text; programName(): the name its report shows.
  constructor({
    pane, source, programName, runButton, stopButton, report, reportText, reportCopy, explanation, markErrorLine,
  }) {
    Object.assign(this, { pane, source, programName, runButton, stopButton, report, explanation, markErrorLine });
    this.runningSign = pane.querySelector(".running-sign");
    this.text = new ConsoleText(reportText);
    this.copy = new AccessibleCopy(reportCopy);
    this.showOverflow = watchSidewaysOverflow(report);
    this.engine = new Engine();
    // The run under way, kept so that a stop can run it again.
    this.current = null;
    runButton.addEventListener("click", () => this.run());
    stopButton.addEventListener("click", () => this.stop());
  }

  isRunning() {
    return this.current !== null;
  }

  async run() {
    if (this.runButton.disabled) return;
    const request = { fileName: this.programName(), source: this.source() };
    this.current = request;
    this.setRunning(true);
    this.text.clear();
    this.copy.clear();
    this.explain(null);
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
    this.text.clear();
    this.copy.clear();
    this.text.append(answer.text, "out");
    this.copy.append(answer.text);
    this.explain(answer);
    this.report.scrollTop = 0;
    this.report.scrollLeft = 0;
    this.showOverflow();
    const focusWasLost = this.setRunning(false);
    // The report's top in sight, when the page is too short for both panes.
    const top = this.report.getBoundingClientRect().top;
    if (top < 0 || top > window.innerHeight - 80) this.report.scrollIntoView({ block: "start" });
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
  // had disabled, so that the caller can give it back.
  setRunning(running) {
    const focused = document.activeElement;
    const lost = focused === document.body || focused === null ||
      focused === this.runButton || focused === this.stopButton;
    this.runButton.disabled = running;
    this.stopButton.disabled = !running;
    this.report.classList.toggle("busy", running);
    this.runningSign.classList.toggle("shown", running);
    return lost;
  }
}
