// The page's questions, as modal dialogs: Entrée takes the first answer,
// Échap cancels, and the focus goes back where it was.
let made = 0;

export const dialogOpen = () => document.querySelector("dialog[open]") !== null;

// buttons: [{ label, value }] closes the dialog with that value; an action
// ({ label, action }) runs and leaves it open. field: { label, value, readOnly }.
// Resolves to { choice, text }: choice is "" when cancelled.
export function showDialog({ title, message, field = null, buttons }) {
  const id = `dialog-${++made}`;
  const dialog = document.createElement("dialog");
  dialog.className = "question";
  dialog.setAttribute("aria-labelledby", `${id}-title`);
  dialog.setAttribute("aria-describedby", `${id}-message`);
  const form = document.createElement("form");
  form.method = "dialog";
  const heading = document.createElement("h2");
  heading.id = `${id}-title`;
  heading.textContent = title;
  const text = document.createElement("p");
  text.id = `${id}-message`;
  text.textContent = message;
  form.append(heading, text);

  let input = null;
  if (field) {
    const label = document.createElement("label");
    label.htmlFor = `${id}-field`;
    label.textContent = field.label;
    input = document.createElement("input");
    input.id = `${id}-field`;
    input.type = "text";
    input.value = field.value;
    input.readOnly = Boolean(field.readOnly);
    input.spellcheck = false;
    input.autocomplete = "off";
    form.append(label, input);
  }
  const note = document.createElement("p");
  note.className = "dialog-note";
  note.setAttribute("role", "status");

  const row = document.createElement("div");
  row.className = "dialog-buttons";
  for (const { label, value, action } of buttons) {
    const button = document.createElement("button");
    button.textContent = label;
    if (action) {
      button.type = "button";
      button.addEventListener("click", () => action({ input, note }));
    } else {
      button.type = "submit";
      button.value = value;
    }
    row.append(button);
  }
  const cancel = document.createElement("button");
  cancel.type = "submit";
  cancel.value = "";
  cancel.textContent = buttons.some((button) => button.value) ? "Annuler" : "Fermer";
  row.append(cancel);
  form.append(row, note);
  dialog.append(form);

  const previous = document.activeElement;
  document.body.append(dialog);
  dialog.showModal();
  if (input) {
    input.focus();
    input.select();
  }
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => {
      const answer = { choice: dialog.returnValue, text: input?.value ?? "" };
      dialog.remove();
      if (previous instanceof HTMLElement && previous.isConnected) previous.focus({ preventScroll: true });
      resolve(answer);
    }, { once: true });
  });
}

export async function confirmReplace(message) {
  const { choice } = await showDialog({
    title: "Remplacer le programme ?", message, buttons: [{ label: "Remplacer", value: "replace" }],
  });
  return choice === "replace";
}
