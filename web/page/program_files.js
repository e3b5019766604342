// Where the editor's program comes from and goes to: the examples menu,
// "Ouvrir…", "Enregistrer", "Lien" and a link opened with a program in it.
// Replacing edits that were never saved asks first.
import { confirmReplace, showDialog } from "./dialogs.js";
import { ProgramDocument } from "./program_document.js";
import { replaceText } from "./program_editor.js";
import { forgetProgramInAddress, linkTo, programInAddress } from "./program_link.js";
import { downloadText, programFileName } from "./save_file.js";

const unsaved = "Le programme a des modifications qui ne sont pas enregistrées.";

export class ProgramFiles {
  constructor({ editor, examples, examplePicker, openButton, fileInput, saveButton, shareButton, fileName, editedMark,
    status }) {
    Object.assign(this, { editor, examplePicker, fileInput, fileName, editedMark, status });
    this.document = new ProgramDocument();
    this.examples = new Map(examples.map((example) => [example.name, example.source]));
    for (const { name } of examples) examplePicker.append(new Option(name, name));

    examplePicker.addEventListener("change", () => this.chooseExample(examplePicker.value));
    openButton.addEventListener("click", () => fileInput.click());
    fileInput.addEventListener("change", () => this.openFile());
    saveButton.addEventListener("click", () => this.save());
    shareButton.addEventListener("click", () => this.share());
    window.addEventListener("hashchange", () => this.openFromAddress());
  }

  // The program kept from the last visit, or the given example; then a
  // program the address carries, if any.
  async start(firstExample) {
    const kept = ProgramDocument.restore();
    if (kept) {
      this.document = kept;
      this.showText();
    } else {
      this.load(this.examples.get(firstExample), { example: firstExample });
    }
    await this.openFromAddress();
  }

  // The editor calls this after each change of its text.
  edited(text) {
    if (this.loading) return;
    this.document.changed(text);
    this.showName();
  }

  load(text, origin) {
    this.document.load(text, origin);
    this.showText();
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
  }

  // Unsaved edits are replaced only when the person says so.
  async mayReplace(text, question) {
    if (!this.document.edited || text === this.document.text) return true;
    return confirmReplace(`${unsaved} ${question}`);
  }

  async chooseExample(name) {
    const text = this.examples.get(name);
    if (text === undefined) return;
    if (await this.mayReplace(text, `Les remplacer par l'exemple « ${name} » ?`)) {
      this.load(text, { example: name });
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
      this.load(text, { name: file.name });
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
      this.load(text, {});
      this.status.textContent = "Programme ouvert depuis le lien.";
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

  share() {
    return showDialog({
      title: "Lien vers ce programme",
      message: "Ce lien ouvre la page avec ce programme. Le programme est dans le lien lui-même : rien n'est envoyé.",
      field: { label: "Lien", value: linkTo(this.document.text), readOnly: true },
      buttons: [{ label: "📋 Copier", action: copyLink }],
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
