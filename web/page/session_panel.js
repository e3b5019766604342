// The session as a terminal: the engine's output, the typed lines echoed
// after their prompt, an input line with its history, Ctrl+C at the prompt
// and a stop button. A line that runs away is stopped where it is, as the
// console's Ctrl+C stops it: the session keeps its variables, those the
// loop had computed too, and shows the console's « exécution interrompue ».
// Under a line that had a problem the checker's hint shows, styled apart:
// it is no part of the console's text. The session is at the level the
// program's menu shows: changing it starts a new session, as the console's
// `sorvane --niveau 2` does. A line paused at LIRE takes the reply in the
// input line; Échap stops it.
import { Engine } from "./engine.js";
import { AccessibleCopy } from "./accessible_text.js";
import { watchSidewaysOverflow } from "./overflow_signs.js";
import { appendGrouped } from "./grouped_blocks.js";
import { ConsoleText } from "./terminal_text.js";

export class SessionPanel {
  constructor({ pane, terminal, transcript, transcriptCopy, input, stopButton, restartButton, status }) {
    Object.assign(this, { pane, terminal, input, stopButton, restartButton, status });
    this.runningSign = pane.querySelector(".running-sign");
    this.text = new ConsoleText(transcript, input.parentElement);
    this.copy = new AccessibleCopy(transcriptCopy);
    this.showOverflow = watchSidewaysOverflow(terminal);
    this.engine = new Engine();
    this.history = [];
    this.historyAt = 0;
    this.draft = "";
    this.running = null;
    // The line under way paused at LIRE's question.
    this.awaitingReply = false;
    this.level = 1;
    // Sessions open one after the other.
    this.opening = Promise.resolve();
    this.idleWaiters = [];

    input.addEventListener("keydown", (event) => this.onKey(event));
    terminal.addEventListener("click", () => {
      if (!window.getSelection().toString()) input.focus();
    });
    stopButton.addEventListener("click", () => this.stop());
    restartButton.addEventListener("click", () => this.open());
  }

  // Whether a typed line is under way (Échap and Ctrl+C stop it).
  isRunning() {
    return this.running !== null;
  }

  // A new session at level (1 or 2) when the session is at another; a line
  // under way is stopped first.
  async setLevel(level) {
    if (level === this.level) return;
    this.level = level;
    while (this.running !== null) {
      const idle = new Promise((done) => this.idleWaiters.push(done));
      this.stop();
      await idle;
    }
    await this.open();
  }

  open() {
    this.opening = this.opening.then(() => this.openNow());
    return this.opening;
  }

  async openNow() {
    this.text.clear();
    this.copy.clear();
    this.restartButton.hidden = true;
    this.setBusy(true);
    const answer = await this.engine.request("open", { level: this.level });
    this.show(answer.text);
    this.input.parentElement.classList.remove("waiting");
    this.setBusy(false);
  }

  onKey(event) {
    if (event.key === "Enter") {
      event.preventDefault();
      // Read-only while the engine works: one line at a time, as in a console.
      if (!this.input.readOnly) this.submit(this.input.value);
    } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      this.recall(event.key === "ArrowUp" ? -1 : 1);
    }
  }

  // Ctrl+C with nothing selected and nothing running (page_keys.js): at the
  // prompt, the typed text is dropped, as in the console.
  interrupt(event) {
    if (document.activeElement !== this.input || this.input.readOnly || this.input.hidden) return;
    event.preventDefault();
    this.interruptAtPrompt();
  }

  recall(step) {
    if (this.history.length === 0) return;
    if (this.historyAt === this.history.length) this.draft = this.input.value;
    this.historyAt = Math.min(this.history.length, Math.max(0, this.historyAt + step));
    this.input.value = this.historyAt === this.history.length ? this.draft : this.history[this.historyAt];
    const end = this.input.value.length;
    this.input.setSelectionRange(end, end);
  }

  async submit(line) {
    if (this.awaitingReply) return this.sendReply(line);
    // The line now shows in the transcript; the input is ready for the next.
    this.input.value = "";
    this.echo(line + "\n");
    if (line.trim() !== "" && this.history[this.history.length - 1] !== line) this.history.push(line);
    this.historyAt = this.history.length;
    this.draft = "";
    this.running = line;
    this.setBusy(true);
    this.finish(await this.ask(() => this.engine.request("line", { line })));
  }

  // The reply to LIRE's question: the engine writes it after the question.
  async sendReply(reply) {
    this.input.value = "";
    this.awaitingReply = false;
    this.setBusy(true);
    const answer = await this.ask(() => this.engine.request("reply", { reply }));
    this.finish(answer);
  }

  // The engine stops the line at its next slice and answers for it; a line
  // paused at LIRE ends at once.
  async stop() {
    if (this.running === null) return;
    if (!this.awaitingReply) {
      this.engine.stop();
      return;
    }
    this.awaitingReply = false;
    this.setBusy(true);
    this.finish(await this.ask(() => this.engine.request("stopLine")));
  }

  async interruptAtPrompt() {
    this.echo(this.input.value);
    this.input.value = "";
    this.setBusy(true);
    const answer = await this.ask(() => this.engine.request("interruptAtPrompt"));
    this.show(answer.text);
    this.setBusy(false);
  }

  finish(answer) {
    this.show(answer.text);
    if (answer.awaitingReply) {
      this.awaitingReply = true;
      this.setBusy(false);
      return;
    }
    this.running = null;
    if (answer.hint) this.showHint(answer.hint);
    if (answer.ended) {
      this.input.hidden = true;
      this.restartButton.hidden = false;
      this.restartButton.focus();
      this.setBusy(false, false);
    } else {
      this.setBusy(false);
    }
    for (const done of this.idleWaiters.splice(0)) done();
  }

  // A request whose engine gave up (out of memory, say): a new session
  // starts in a fresh worker, without the variables, and says so.
  async ask(makeRequest) {
    try {
      return await makeRequest();
    } catch (error) {
      this.engine.restart();
      await this.engine.request("open", { level: this.level });
      console.warn(error);
      const notice = "\n⚠️ Le moteur s'est arrêté, sans doute faute de mémoire ; une nouvelle session commence, sans variables.\n";
      this.text.append(notice, "notice");
      this.copy.append(notice);
      return this.engine.request("prompt");
    }
  }

  echo(text) {
    this.text.append(text, "echo");
    this.copy.append(text);
  }

  show(text) {
    this.text.append(text, "out");
    this.copy.append(text);
    // The newest lines, from their start.
    this.terminal.scrollTop = this.terminal.scrollHeight;
    this.terminal.scrollLeft = 0;
    this.showOverflow();
  }

  // Between the line's answer and the next prompt, outside the console
  // blocks; heard by screen readers as a note.
  showHint(hint) {
    const note = document.createElement("div");
    note.className = "line-hint";
    note.setAttribute("role", "note");
    note.setAttribute("aria-label", "Conseil");
    for (const line of hint.trimEnd().split("\n")) {
      const paragraph = document.createElement("p");
      paragraph.textContent = line;
      note.append(paragraph);
    }
    appendGrouped(this.text.element, note, this.input.parentElement);
    this.terminal.scrollTop = this.terminal.scrollHeight;
  }

  setBusy(busy, focus = true) {
    this.terminal.classList.toggle("busy", busy);
    this.runningSign.classList.toggle("shown", busy && this.running !== null);
    this.input.readOnly = busy;
    this.input.hidden = !this.restartButton.hidden;
    this.input.setAttribute("aria-label", this.awaitingReply ? "Réponse à la question" : "Ligne à évaluer");
    this.stopButton.disabled = (!busy && !this.awaitingReply) || this.running === null;
    if (!busy) this.input.value = "";
    if (focus && !this.input.hidden) this.input.focus({ preventScroll: true });
    this.terminal.scrollTop = this.terminal.scrollHeight;
  }
}
