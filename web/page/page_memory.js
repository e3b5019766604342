// What the page remembers between visits, in the browser's local storage.
// A private window or a locked-down browser may refuse it: the page then
// works the same and simply forgets.
const prefix = "sorvane.";

export function recall(key, fallback = null) {
  try {
    const text = localStorage.getItem(prefix + key);
    return text === null ? fallback : JSON.parse(text);
  } catch {
    return fallback;
  }
}

export function remember(key, value) {
  try {
    if (value === null || value === undefined) localStorage.removeItem(prefix + key);
    else localStorage.setItem(prefix + key, JSON.stringify(value));
  } catch {
    // Full or refused: the text stays in the editor all the same, and no
    // older value is left to come back in its place.
    try {
      localStorage.removeItem(prefix + key);
    } catch {
      // Refused altogether.
    }
  }
}
