// The console's text as a screen reader should hear it, kept beside the
// drawn text (which is hidden from screen readers): each line a line of
// text without its frame, and each box-drawn table a real table. Only whole
// lines are added, so a prompt is heard together with the line typed after it.
import { appendGrouped } from "./grouped_blocks.js";

const frameOnly = /^[\s╔╗╚╝╠╣═║─┌┐└┘├┤┬┴┼│]*$/u;

export class AccessibleCopy {
  constructor(element) {
    this.element = element;
    this.clear();
  }

  clear() {
    this.element.textContent = "";
    this.pending = "";
    this.table = null;
  }

  append(text) {
    const lines = (this.pending + text).split("\n");
    this.pending = lines.pop();
    for (const line of lines) this.line(line);
  }

  line(line) {
    if (this.table) {
      if (line.startsWith("│")) return this.tableRow(line);
      if (line.startsWith("├")) {
        this.table.headerDone = true;
        return;
      }
      const endsTable = line.startsWith("└");
      this.table = null;
      if (endsTable) return;
    }
    if (line.startsWith("┌")) return this.startTable();
    if (frameOnly.test(line)) return;
    const paragraph = document.createElement("p");
    paragraph.textContent = line.replace(/^\s*║/u, "").replace(/║\s*$/u, "").trim();
    appendGrouped(this.element, paragraph);
  }

  startTable() {
    const table = document.createElement("table");
    const head = table.createTHead();
    const body = table.createTBody();
    appendGrouped(this.element, table);
    this.table = { head, body, headerDone: false };
  }

  tableRow(line) {
    const values = line.split("│").slice(1, -1).map((cell) => cell.trim());
    const { head, body, headerDone } = this.table;
    const row = (headerDone ? body : head).insertRow();
    for (const value of values) {
      const cell = document.createElement(headerDone ? "td" : "th");
      if (!headerDone) cell.scope = "col";
      cell.textContent = value;
      row.append(cell);
    }
  }
}
