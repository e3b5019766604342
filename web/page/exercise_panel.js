// An exercise opened in the page: its title and statement above the editor,
// and the editor holding the learner's program, kept in the browser apart
// for each exercise and back when the same exercise opens again. « Vérifier
// ma réponse » runs the program on each case through the engine, as the
// console's --corriger does, and the first failed case's trace is one click
// away. « Rendre mon travail » downloads the program with the learner's
// name in a comment line, ready for the teacher's folder of copies.
import { showDialog } from "./dialogs.js";
import { Engine } from "./engine.js";
import { forget, recall, remember } from "./page_memory.js";
import { downloadText } from "./save_file.js";

const currentKey = "exercise.current";
const workKey = (exerciseText) => `exercise.work.${textHash(exerciseText)}`;
const learnerKey = "exercise.learner";

// The console's budget for a case, told when a case runs past it.
const caseLimitText = "2 s";

// A text is offered to the engine as an exercise when its top comment block
// has an EXERCICE line; the engine then reads it whole.
export function looksLikeExercise(text) {
  for (const line of text.split("\n")) {
    if (!/^\s*#/.test(line)) return false;
    if (/^\s*#\s*exercice\s*:/i.test(line)) return true;
  }
  return false;
}

// FNV-1a over the text's UTF-16 units, with its length: a key for the work
// on one exercise, short enough to name a storage entry.
export function textHash(text) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return `${hash.toString(16).padStart(8, "0")}-${text.length}`;
}

// The learner's name as one line of a comment and a piece of a file name:
// no line breaks nor control characters, not too long.
export function cleanName(given) {
  return given.replace(/[\p{Cc}\p{Zl}\p{Zp}]+/gu, " ").replace(/\s+/g, " ").trim().slice(0, 60);
}

export function fileNamePiece(text) {
  const piece = text.normalize("NFC").replace(/[\\/:*?"<>|\s]+/g, "_").replace(/^[_.]+|_+$/g, "");
  return piece === "" ? "exercice" : piece;
}

// The program handed in: the learner's name on a comment line at the top,
// after the level line at level 2, so that the level stays.
export function handedIn(program, learner, level) {
  const nameLine = `# Élève : ${learner}\n`;
  const lines = program.split("\n");
  if (/^\s*#\s*niveau\s*2\s*$/i.test(lines[0] ?? "")) {
    return `${lines[0]}\n${nameLine}${lines.slice(1).join("\n")}`;
  }
  return level === 2 ? `# niveau 2\n${nameLine}${program}` : `${nameLine}${program}`;
}

export class ExercisePanel {
  // program(): the editor's text; showTrace(trace, name): the page's trace
  // view; status: where the program pane says what happened.
  constructor({ section, title, statement, checkButton, handInButton, results, status, program, showTrace }) {
    Object.assign(this, { section, title, statement, checkButton, handInButton, results, status, program, showTrace });
    this.engine = new Engine();
    // { text, name, title, level }: the exercise open, or null.
    this.current = null;
    checkButton.addEventListener("click", () => this.check());
    handInButton.addEventListener("click", () => this.handIn());
  }

  isOpen() {
    return this.current !== null;
  }

  claims(text) {
    return looksLikeExercise(text);
  }

  // Shows the exercise and answers the learner's work on it, kept or new;
  // null when the engine finds the text no exercise to grade.
  async open(text, origin) {
    let read;
    try {
      ({ exercise: read } = await this.engine.request("exerciseRead", { exercise: text }));
    } catch {
      read = null;
    }
    if (!read || read.problems.length > 0) {
      this.close();
      const first = read?.problems[0];
      this.status.textContent = first
        ? `Ce fichier n'est pas un exercice utilisable (ligne ${first.line} : ${first.message}) : il est ouvert comme un programme.`
        : "";
      return null;
    }
    const stem = (origin.name ?? origin.example ?? "").split("/").pop().replace(/\.sorvane$/i, "");
    this.current = { text, stem: stem || fileNamePiece(read.title), title: read.title, level: read.level };
    remember(currentKey, { text, stem: this.current.stem });
    this.show(read);
    const kept = recall(workKey(text));
    const start = read.level === 2 ? "# niveau 2\n" : "";
    return { text: typeof kept === "string" ? kept : start, name: `${this.current.stem}-reponse.sorvane` };
  }

  // The exercise open at the last visit, shown again over the work the
  // editor got back.
  async restore() {
    const kept = recall(currentKey);
    if (!kept || typeof kept.text !== "string") return;
    let read;
    try {
      ({ exercise: read } = await this.engine.request("exerciseRead", { exercise: kept.text }));
    } catch {
      return;
    }
    if (read.problems.length > 0) return;
    this.current = { text: kept.text, stem: String(kept.stem || fileNamePiece(read.title)), title: read.title,
      level: read.level };
    this.show(read);
  }

  close() {
    if (!this.current) return;
    this.current = null;
    forget(currentKey);
    this.section.hidden = true;
    this.results.replaceChildren();
  }

  show(read) {
    this.title.textContent = `🎯 ${read.title}`;
    this.statement.replaceChildren(...read.statement.map((line) => {
      const paragraph = document.createElement("p");
      paragraph.textContent = line.replace(/^\s+/, "");
      return paragraph;
    }));
    this.results.replaceChildren();
    this.section.hidden = false;
  }

  // Called on each edit: the work on the open exercise is kept under its key.
  keepWork(text) {
    if (this.current) remember(workKey(this.current.text), text);
  }

  async check() {
    if (!this.current) return;
    const { text } = this.current;
    this.checkButton.disabled = true;
    this.results.replaceChildren(line("p", "⏳ Vérification…", "status-line"));
    let grade;
    try {
      ({ grade } = await this.engine.request("exerciseGrade", { exercise: text, source: this.program() }));
    } catch (error) {
      this.results.replaceChildren(line("p", `❌ Le moteur s'est arrêté : ${error.message}`));
      this.engine.restart();
      return;
    } finally {
      this.checkButton.disabled = false;
    }
    if (this.current?.text === text) this.showGrade(grade);
  }

  showGrade(grade) {
    const shown = [];
    const summary = line("p", passedLine(grade.passed, grade.total), "exercise-summary");
    summary.classList.add(grade.passed === grade.total ? "all-passed" : "some-failed");
    shown.push(summary);
    const notes = document.createElement("ul");
    notes.className = "exercise-notes";
    for (const error of grade.errors) {
      notes.append(line("li", `❌ Ligne ${error.line} : ${error.message}`));
    }
    for (const { line: where, name } of grade.overwrites) {
      notes.append(line("li",
        `⚠️ Ligne ${where} : le programme écrase la donnée « ${name} », que chaque cas lui donne avant qu'il commence`));
    }
    if (notes.children.length > 0) shown.push(notes);
    const cases = document.createElement("ol");
    cases.className = "exercise-cases";
    grade.cases.forEach((c, index) => cases.append(caseItem(c, index)));
    shown.push(cases);
    if (grade.firstFailed >= 0) {
      const button = document.createElement("button");
      button.type = "button";
      button.id = "exercise-trace";
      button.textContent = `🔎 Tableau de suivi du cas ${grade.firstFailed + 1}`;
      const trace = { ...grade.trace, table: grade.traceTable, csv: grade.traceCsv, cut: grade.traceCut };
      button.addEventListener("click", () => this.showTrace(trace, `${this.current?.stem ?? "exercice"}-cas-${grade.firstFailed + 1}.sorvane`));
      shown.push(button);
    }
    this.results.replaceChildren(...shown);
  }

  // The learner's name is asked once, then kept.
  async handIn() {
    if (!this.current) return;
    let learner = recall(learnerKey);
    if (typeof learner !== "string" || cleanName(learner) === "") {
      const { choice, text } = await showDialog({
        title: "Rendre mon travail",
        message: "Votre prénom est écrit en haut du fichier, pour le professeur. La page le garde pour la prochaine fois.",
        field: { label: "Prénom", value: "" },
        buttons: [{ label: "📤 Rendre", value: "hand-in" }],
      });
      learner = choice === "hand-in" ? cleanName(text) : "";
      if (learner === "") return;
      remember(learnerKey, learner);
    }
    learner = cleanName(learner);
    const name = `${this.current.stem}-${fileNamePiece(learner)}.sorvane`;
    downloadText(name, handedIn(this.program(), learner, this.current.level));
    this.status.textContent = `Travail rendu : ${name}, dans les téléchargements du navigateur.`;
  }
}

export function passedLine(passed, total) {
  return `${passed} cas sur ${total} ${passed > 1 ? "réussis" : "réussi"}`;
}

function line(tag, text, className = "") {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

function caseItem(c, index) {
  const item = document.createElement("li");
  item.className = c.passed ? "passed" : "failed";
  item.append(line("p", `${c.passed ? "✅" : "❌"} Cas ${index + 1}${c.givens ? ` : ${c.givens}` : ""}`, "case-title"));
  const details = document.createElement("dl");
  const add = (term, value) => details.append(line("dt", term), line("dd", value));
  if (c.input.length > 0) add("réponses à LIRE", c.input.join(", "));
  if (c.expected) add("attendu", c.expected);
  if (c.end === "tooLong") {
    add("obtenu", `trop long : une boucle qui ne finit pas ? (arrêté après ${caseLimitText})`);
  } else if (c.end === "failed") {
    add("obtenu", `erreur : ${c.failure}${c.expected ? ` ; ${c.obtained}` : ""}`);
  } else if (c.expected) {
    add("obtenu", c.obtained);
  }
  if (c.checksShown && c.end !== "tooLong") {
    add("affichage attendu", c.shownExpected.length > 0 ? c.shownExpected.join("\n") : "rien");
    add("affichage obtenu", (c.shownObtained.length > 0 ? c.shownObtained.join("\n") : "rien") +
      (c.shownCut ? "\n… et d'autres lignes" : ""));
  }
  item.append(details);
  return item;
}
