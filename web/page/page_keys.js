// Keys that work wherever the focus is: Échap, or Ctrl+C with nothing
// selected, stops what runs. With both panes running, the one holding the
// focus is stopped; from elsewhere, both are. With nothing running, Ctrl+C
// goes to the pane holding the focus (the session's prompt drops its line).
// Heard before the editor's own keys, whose Échap would only shrink a selection.
import { dialogOpen } from "./dialogs.js";

function nothingSelected() {
  const focused = document.activeElement;
  if (focused && typeof focused.selectionStart === "number" && focused.selectionStart !== focused.selectionEnd) {
    return false;
  }
  return window.getSelection().toString() === "";
}

function isStopKey(event) {
  if (event.altKey || event.metaKey || event.shiftKey) return false;
  if (event.key === "Escape") return !event.ctrlKey;
  return event.ctrlKey && event.key.toLowerCase() === "c" && nothingSelected();
}

// panes: [{ element, running(), stop(), interrupt(event)? }]
export function stopRunsByKeys(panes) {
  document.addEventListener("keydown", (event) => {
    if (dialogOpen() || !isStopKey(event)) return;
    const holdsFocus = (pane) => pane.element.contains(document.activeElement);
    const running = panes.filter((pane) => pane.running());
    if (running.length === 0) {
      if (event.key !== "Escape") panes.find(holdsFocus)?.interrupt?.(event);
      return;
    }
    event.preventDefault();
    const focused = running.filter(holdsFocus);
    for (const pane of focused.length > 0 ? focused : running) pane.stop();
  }, { capture: true });
}
