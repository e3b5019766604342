// Where the editor's program comes from and goes to: the examples menu,
// "Ouvrir…", "Enregistrer", "Lien" and a link opened with a program in it.
// Replacing edits that were never saved asks first. When the browser cannot
// keep the program (its storage full, or refused), the page says so and
// offers to save it to a file; a program too long for a link is offered as
// a file instead.
import { confirmReplace, showDialog } from "./dialogs.js";
import { ProgramDocument } from "./program_document.js";
import { replaceText } from "./program_editor.js";
import { textHash } from "./exercise_panel.js";
import { pageWith, embeddedText } from "./page_copy.js";
import { recall, remember } from "./page_memory.js";
import { forgetProgramInAddress, linkTo, programInAddress } from "./program_link.js";
import { downloadText, programFileName } from "./save_file.js";

const unsaved = "Le programme a des modifications qui ne sont pas enregistrées.";

// Browsers refuse addresses much longer than this, and some cut them.
export const kMaxLinkLength = 32 * 1024;

const keepingNotes = {
  full: "⚠️ Le navigateur n'a plus de place pour garder ce programme : il garde la copie d'avant vos " +
    "dernières modifications. Enregistrez le programme dans un fichier pour ne rien perdre.",
  refused: "⚠️ Ce navigateur ne garde rien pour cette page : le programme sera perdu à sa fermeture. " +
    "Enregistrez-le dans un fichier pour le garder.",
};

export class ProgramFiles {
  // examples: [{ name, source }]; a level-2 example's name starts with its
  // folder, "niveau2/", an exercise's with "exercices/". keeping: { note,
  // text, saveButton }, where the page says that the browser does not keep
  // the program. exercise: the exercise view (exercise_panel.js), which
  // takes a text that is an exercise and gives the editor the learner's work.
  constructor({ editor, examples, examplePicker, openButton, fileInput, saveButton, shareButton, pageButton, fileName,
    editedMark, status, keeping, exercise }) {
    Object.assign(this, { editor, examplePicker, fileInput, fileName, editedMark, status, keeping, exercise, pageButton });
    this.document = new ProgramDocument();
    this.examples = new Map(examples.map((example) => [example.name, example.source]));
    const groups = [["niveau2/", "Niveau 2"], ["exercices/", "Exercices"]].map(([folder, label]) => {
      const group = document.createElement("optgroup");
      group.label = label;
      return { folder, group };
    });
    for (const { name } of examples) {
      const inGroup = groups.find(({ folder }) => name.startsWith(folder));
      if (inGroup) inGroup.group.append(new Option(name.slice(inGroup.folder.length), name));
      else examplePicker.append(new Option(name, name));
    }
    for (const { group } of groups) if (group.children.length > 0) examplePicker.append(group);
    // The refusal of a browser that keeps nothing is said once.
    this.refusalSaid = false;
    keeping.saveButton.addEventListener("click", () => this.save());

    examplePicker.addEventListener("change", () => this.chooseExample(examplePicker.value));
    openButton.addEventListener("click", () => fileInput.click());
    fileInput.addEventListener("change", () => this.openFile());
    saveButton.addEventListener("click", () => this.save());
    shareButton.addEventListener("click", () => this.share());
    pageButton.addEventListener("click", () => this.downloadPage());
    window.addEventListener("hashchange", () => this.openFromAddress());
  }

  // The program kept from the last visit, or the given example; then the
  // program a copy of the page carries, the first time that copy opens; then
  // a program the address carries, if any.
  async start(firstExample) {
    const kept = ProgramDocument.restore();
    if (kept) {
      this.document = kept;
      this.showText();
      this.document.keep();
      this.showKeeping();
      await this.exercise.restore();
    } else {
      await this.load(this.examples.get(firstExample), { example: firstExample });
    }
    await this.openEmbedded();
    await this.openFromAddress();
  }

  // Once only: afterwards the work done since comes back, as for any page.
  async openEmbedded() {
    const text = embeddedText();
    if (text === null) return;
    const seen = `embedded.${textHash(text)}`;
    if (recall(seen)) return;
    remember(seen, true);
    if (await this.mayReplace(text, "Cette page apporte un programme : remplacer vos modifications par celui-ci ?")) {
      await this.load(text, {});
      this.status.textContent = this.exercise.isOpen() ? "Exercice ouvert depuis la page." : "Programme ouvert depuis la page.";
    }
  }

  // The page in one file with the program, or the exercise when one is open.
  downloadPage() {
    const exercise = this.exercise.isOpen() ? this.exercise.current : null;
    const stem = exercise ? exercise.stem : this.document.displayName.replace(/\.sorvane$/i, "");
    const name = `${stem}-page.html`;
    downloadText(name, pageWith(exercise ? exercise.text : this.document.text));
    this.status.textContent = `Page enregistrée : ${name}, dans les téléchargements du navigateur. Elle s'ouvre ` +
      `partout, sans connexion, avec ${exercise ? "l'exercice" : "le programme"} dedans.`;
  }

  // The editor calls this after each change of its text.
  edited(text) {
    if (this.loading) return;
    this.exercise.keepWork(text);
    this.document.changed(text);
    this.showName();
    this.showKeeping();
  }

  // An exercise opens its view, and the editor gets the learner's work on
  // it; any other text leaves the exercise.
  // Any other text is in the editor when this returns: the page's start
  // reads it at once.
  load(text, origin) {
    if (this.exercise.claims(text)) return this.loadExercise(text, origin);
    this.exercise.close();
    this.document.load(text, origin);
    this.showText();
    this.showKeeping();
    return Promise.resolve();
  }

  // The engine reads the exercise first: one it cannot use opens as a plain
  // program, and the exercise view says why.
  async loadExercise(text, origin) {
    const work = await this.exercise.open(text, origin);
    if (work === null) this.document.load(text, origin);
    else this.document.load(work.text, { name: work.name });
    this.showText();
    this.showKeeping();
  }

  // Whether the browser kept the program's last text: said while it could
  // not for lack of room, and once when it keeps nothing at all.
  showKeeping() {
    const { keeping } = this.document;
    const { note, text } = this.keeping;
    if (keeping === "full") {
      if (note.hidden || text.textContent !== keepingNotes.full) text.textContent = keepingNotes.full;
      note.hidden = false;
    } else if (keeping === "refused") {
      if (this.refusalSaid) return;
      this.refusalSaid = true;
      text.textContent = keepingNotes.refused;
      note.hidden = false;
    } else if (text.textContent === keepingNotes.full) {
      note.hidden = true;
      text.textContent = "";
    }
  }

  showText() {
    this.loading = true;
    replaceText(this.editor, this.document.text);
    this.loading = false;
    this.showName();
  }

  showName() {
    const { document } = this;
    this.fileName.textContent = document.displayName;
    this.editedMark.hidden = !document.edited;
    const example = document.origin.example;
    this.examplePicker.value = example && !document.edited ? example : "";
    this.pageButton.textContent = this.exercise.isOpen() ? "📦 Page avec cet exercice" : "📦 Page avec ce programme";
  }

  // Unsaved edits are replaced only when the person says so.
  // The learner's work on an exercise is kept apart, and never lost.
  async mayReplace(text, question) {
    if (!this.document.edited || text === this.document.text || this.exercise.isOpen()) return true;
    return confirmReplace(`${unsaved} ${question}`);
  }

  async chooseExample(name) {
    const text = this.examples.get(name);
    if (text === undefined) return;
    if (await this.mayReplace(text, `Les remplacer par l'exemple « ${name} » ?`)) {
      await this.load(text, { example: name });
    } else {
      this.showName();
    }
  }

  async openFile() {
    const file = this.fileInput.files[0];
    this.fileInput.value = "";
    if (!file) return;
    const text = await file.text();
    if (await this.mayReplace(text, `Les remplacer par le fichier « ${file.name} » ?`)) {
      await this.load(text, { name: file.name });
    }
  }

  async openFromAddress() {
    const text = programInAddress();
    if (text === undefined) return;
    forgetProgramInAddress();
    if (text === null) {
      this.status.textContent = "Ce lien ne contient pas de programme lisible : le programme n'a pas changé.";
      return;
    }
    if (await this.mayReplace(text, "Ce lien apporte un autre programme : remplacer vos modifications par celui du lien ?")) {
      await this.load(text, {});
      this.status.textContent = this.exercise.isOpen() ? "Exercice ouvert depuis le lien." : "Programme ouvert depuis le lien.";
    }
  }

  // The first save of a program asks its file name; later ones reuse it.
  async save() {
    let name = this.document.origin.name;
    if (name === null) {
      const { choice, text } = await showDialog({
        title: "Enregistrer le programme",
        message: "Le programme sera téléchargé dans un fichier .sorvane.",
        field: { label: "Nom du fichier", value: this.document.displayName },
        buttons: [{ label: "💾 Enregistrer", value: "save" }],
      });
      name = choice === "save" ? programFileName(text) : null;
      if (name === null) return;
    }
    downloadText(name, this.document.text);
    this.document.saved(name);
    this.showName();
    this.status.textContent = `Enregistré : ${name}, dans les téléchargements du navigateur.`;
  }

  // With an exercise open, the link carries the exercise, for the class.
  async share() {
    const exercise = this.exercise.isOpen() ? this.exercise.current.text : null;
    const link = linkTo(exercise ?? this.document.text);
    if (link.length > kMaxLinkLength) {
      const { choice } = await showDialog({
        title: "Lien vers ce programme",
        message: `Ce programme est trop long pour un lien : le lien ferait ${link.length} caractères, et les ` +
          `navigateurs refusent les adresses de plus de ${kMaxLinkLength}. Enregistrez-le plutôt dans un fichier, ` +
          "et donnez le fichier.",
        buttons: [{ label: "💾 Enregistrer", value: "save" }],
      });
      if (choice === "save") await this.save();
      return undefined;
    }
    const what = exercise === null ? "ce programme" : "cet exercice";
    // A page opened from a file has an address only this computer knows.
    const fromFile = window.location.protocol === "file:";
    return showDialog({
      title: "Lien vers ce programme",
      message: (exercise === null
        ? "Ce lien ouvre la page avec ce programme. Le programme est dans le lien lui-même : rien n'est envoyé."
        : "Ce lien ouvre la page avec cet exercice. L'exercice est dans le lien lui-même : rien n'est envoyé.") +
        (fromFile
          ? " Mais cette page est ouverte depuis un fichier : le lien ne marche que sur cet ordinateur, là où est la " +
            `page. Pour donner ${what}, « 📦 Page avec ${what} » télécharge la page entière avec ${what} dedans.`
          : ""),
      field: { label: "Lien", value: link, readOnly: true },
      buttons: [{ label: "📋 Copier", action: copyLink },
        ...(fromFile ? [{ label: `📦 Page avec ${what}`, action: ({ note }) => {
          this.downloadPage();
          note.textContent = "Page téléchargée.";
        } }] : [])],
    });
  }
}

async function copyLink({ input, note }) {
  input.focus();
  input.select();
  try {
    await navigator.clipboard.writeText(input.value);
    note.textContent = "Lien copié.";
  } catch {
    // No clipboard for a page served without https: the browser's own copy.
    note.textContent = document.execCommand("copy") ? "Lien copié." : "Copiez le lien avec Ctrl+C.";
  }
}
