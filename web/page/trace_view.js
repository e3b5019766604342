// The trace table of a run, the teacher's "tableau de suivi": one row per
// step, one column per variable in the order they were first bound, the
// values a step changed marked, and at level 2 a column of what AFFICHER
// wrote; a run that failed ends with the failed step, its error in a last
// column. "Copier" copies the console's framed table
// as text; "Télécharger CSV" downloads the console's CSV file, byte for byte.
import { downloadText } from "./save_file.js";

export class TraceView {
  constructor({ section, table, note, copyButton, downloadButton, status }) {
    Object.assign(this, { section, table, note, copyButton, downloadButton, status });
    this.trace = null;
    this.fileName = "";
    copyButton.addEventListener("click", () => this.copyTable());
    downloadButton.addEventListener("click", () => downloadText(this.fileName, this.trace.csv));
  }

  hide() {
    this.section.hidden = true;
    this.trace = null;
    this.table.replaceChildren();
    this.status.textContent = "";
  }

  // trace: the engine's, with its rows, its framed table and its CSV bytes.
  show(trace, programName) {
    this.trace = trace;
    this.fileName = `${programName.replace(/\.sorvane$/i, "")}-suivi.csv`;
    const caption = document.createElement("caption");
    caption.className = "visually-hidden";
    caption.textContent = `Tableau de suivi de ${programName}`;
    const head = document.createElement("thead");
    const headings = document.createElement("tr");
    // A level-2 run ends with what AFFICHER wrote at each step.
    const display = trace.display ? ["affichage"] : [];
    const error = trace.endsInError ? ["erreur"] : [];
    for (const title of ["Étape", "Ligne", ...trace.columns, ...display, ...error]) {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = title;
      headings.append(cell);
    }
    head.append(headings);
    const body = document.createElement("tbody");
    for (const row of trace.rows) {
      const line = document.createElement("tr");
      const step = document.createElement("th");
      step.scope = "row";
      step.textContent = String(row.step);
      const where = document.createElement("td");
      where.textContent = String(row.line);
      line.append(step, where);
      trace.columns.forEach((_, column) => {
        const cell = document.createElement("td");
        if (column < row.cells.length) {
          cell.textContent = row.cells[column];
          if (row.changed[column]) {
            cell.className = "changed";
            const mark = document.createElement("span");
            mark.className = "visually-hidden";
            mark.textContent = " (modifiée)";
            cell.append(mark);
          }
        }
        line.append(cell);
      });
      if (trace.display) {
        const shown = document.createElement("td");
        shown.textContent = row.shown;
        line.append(shown);
      }
      if (trace.endsInError) {
        const failure = document.createElement("td");
        failure.textContent = row.error ?? "";
        if (row.error) failure.className = "failed";
        line.append(failure);
      }
      body.append(line);
    }
    this.table.replaceChildren(caption, head, body);
    const steps = trace.steps === 1 ? "1 pas" : `${trace.steps} pas`;
    this.note.textContent = trace.leftOut > 0
      ? `${steps} ; les ${trace.maximum} premiers sont montrés, ${trace.leftOut} sont laissés de côté.`
      : `${steps}. Les valeurs qu'un pas a changées sont marquées.`;
    this.status.textContent = "";
    this.section.hidden = false;
  }

  async copyTable() {
    let copied = false;
    try {
      await navigator.clipboard.writeText(this.trace.table);
      copied = true;
    } catch {
      // Older ways still work where the clipboard's interface is refused.
      const field = document.createElement("textarea");
      field.value = this.trace.table;
      field.setAttribute("readonly", "");
      field.className = "visually-hidden";
      document.body.append(field);
      field.select();
      copied = document.execCommand("copy");
      field.remove();
      this.copyButton.focus();
    }
    this.status.textContent = copied ? "Tableau copié." : "Le navigateur n'a pas permis la copie.";
  }
}
