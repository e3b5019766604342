// The program in the editor as a person thinks of it: the name it was saved
// or opened under (none for a new program, nor for an example or a link),
// and whether it was edited since it was last saved, opened or loaded. Its
// text is kept in the browser's storage as it is typed, and comes back when
// the page opens again. Text and origin are kept as one value, so that a
// write the storage refuses leaves the last good copy whole.
import { forget, recall, remember } from "./page_memory.js";

export const newProgramName = "programme.sorvane";

// The key of the kept program, and the two keys earlier versions of the
// page kept it under, still read once.
const keptKey = "program";
const oldKeys = { text: "program.text", origin: "program.origin" };

export class ProgramDocument {
  constructor() {
    // name: a file's name, given when opened or saved; example: the menu's
    // entry it came from; baseline: its text when loaded or last saved.
    this.origin = { name: null, example: null, baseline: "" };
    this.text = "";
    // How the last keeping went: "kept", "full" or "refused" (page_memory.js).
    this.keeping = "kept";
  }

  get edited() {
    return this.text !== this.origin.baseline;
  }

  // The name the report and the toolbar show: an example keeps its own
  // only while unedited (a level-2 example's entry names its folder too).
  get displayName() {
    const { name, example } = this.origin;
    return name ?? (example && !this.edited ? example.split("/").pop() : newProgramName);
  }

  load(text, origin) {
    this.origin = { name: null, example: null, ...origin, baseline: text };
    this.text = text;
    this.keep();
  }

  changed(text) {
    this.text = text;
    this.keep();
  }

  saved(name) {
    this.load(this.text, { name });
  }

  keep() {
    this.keeping = remember(keptKey, { text: this.text, origin: this.origin });
    // Once kept the new way, the old copy only takes room.
    if (this.keeping === "kept") {
      forget(oldKeys.text);
      forget(oldKeys.origin);
    }
  }

  // The program kept from an earlier visit, or null.
  static restore() {
    const kept = recall(keptKey);
    const text = kept ? kept.text : recall(oldKeys.text);
    const origin = kept ? kept.origin : recall(oldKeys.origin);
    if (typeof text !== "string" || !origin || typeof origin.baseline !== "string") return null;
    const document = new ProgramDocument();
    document.origin = {
      name: typeof origin.name === "string" ? origin.name : null,
      example: typeof origin.example === "string" ? origin.example : null,
      baseline: origin.baseline,
    };
    document.text = text;
    return document;
  }
}
