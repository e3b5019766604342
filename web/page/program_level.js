// The language's level, as the program's first line asks for it: a text
// whose first line is "# niveau 2" (any case for "niveau", a byte-order mark
// before it, spaces and carriage returns after it) is level 2, every other
// text level 1, as the engine reads it. The "Niveau" menu shows the level of
// the editor's text; choosing one adds or takes away that first line.
const levelLine = /^\uFEFF?# niveau 2[ \r]*$/i;
export const levelTwoLine = "# niveau 2";

export function levelOf(text) {
  const end = text.indexOf("\n");
  return levelLine.test(end === -1 ? text : text.slice(0, end)) ? 2 : 1;
}

// The change to the text that makes it ask for level: { from, to, insert },
// or null when it asks for it already.
export function levelChange(text, level) {
  if (levelOf(text) === level) return null;
  if (level === 2) return { from: 0, to: 0, insert: `${levelTwoLine}\n` };
  const end = text.indexOf("\n");
  return { from: 0, to: end === -1 ? text.length : end + 1, insert: "" };
}

// picker: the menu; setText(change): applies a change to the editor's text;
// onLevel(level): told each time the level shown changes.
export class LevelPicker {
  constructor({ picker, text, change, onLevel }) {
    Object.assign(this, { picker, text, change, onLevel });
    this.level = null;
    picker.addEventListener("change", () => {
      const wanted = Number(picker.value);
      const edit = levelChange(text(), wanted);
      if (edit) change(edit);
      this.follow(text());
    });
  }

  // After every change of the text.
  follow(text) {
    const level = levelOf(text);
    this.picker.value = String(level);
    if (level === this.level) return;
    this.level = level;
    this.onLevel(level);
  }
}
