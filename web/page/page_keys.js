// Keys that work wherever the focus is: Échap, or Ctrl+C with nothing
// selected, stops what runs. With both panes running, the one holding the
// focus is stopped; from elsewhere, both are.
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

// panes: [{ element, running(), stop() }]
export function stopRunsByKeys(panes) {
  document.addEventListener("keydown", (event) => {
    if (event.defaultPrevented || dialogOpen() || !isStopKey(event)) return;
    const running = panes.filter((pane) => pane.running());
    if (running.length === 0) return;
    event.preventDefault();
    const focused = running.filter((pane) => pane.element.contains(document.activeElement));
    for (const pane of focused.length > 0 ? focused : running) pane.stop();
  });
}
