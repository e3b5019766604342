// The program in the editor as a person thinks of it: the name it was saved
// or opened under (none for a new program, nor for an example or a link),
// and whether it was edited since it was last saved, opened or loaded. Its
// text is kept in the browser's storage as it is typed, and comes back when
// the page opens again.
import { recall, remember } from "./page_memory.js";

export const newProgramName = "programme.sorvane";

export class ProgramDocument {
  constructor() {
    // name: a file's name, given when opened or saved; example: the menu's
    // entry it came from; baseline: its text when loaded or last saved.
    this.origin = { name: null, example: null, baseline: "" };
    this.text = "";
  }

  get edited() {
    return this.text !== this.origin.baseline;
  }

  // The name the report and the toolbar show: an example keeps its own
  // only while unedited.
  get displayName() {
    const { name, example } = this.origin;
    return name ?? (example && !this.edited ? example : newProgramName);
  }

  load(text, origin) {
    this.origin = { name: null, example: null, ...origin, baseline: text };
    this.text = text;
    remember("program.origin", this.origin);
    remember("program.text", text);
  }

  changed(text) {
    this.text = text;
    remember("program.text", text);
  }

  saved(name) {
    this.load(this.text, { name });
  }

  // The program kept from an earlier visit, or null.
  static restore() {
    const text = recall("program.text");
    const origin = recall("program.origin");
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
