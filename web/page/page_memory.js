// What the page remembers between visits, in the browser's local storage.
// A private window or a locked-down browser may refuse it, and a full one
// refuses what no longer fits: the page then works the same, the value
// kept before stays as it was, and the caller is told why.
const prefix = "sorvane.";

export function recall(key, fallback = null) {
  try {
    const text = localStorage.getItem(prefix + key);
    return text === null ? fallback : JSON.parse(text);
  } catch {
    return fallback;
  }
}

// "kept"; "full" when the storage has no room left for the value; "refused"
// when the browser keeps nothing for the page.
export function remember(key, value) {
  try {
    if (value === null || value === undefined) localStorage.removeItem(prefix + key);
    else localStorage.setItem(prefix + key, JSON.stringify(value));
    return "kept";
  } catch (error) {
    return isQuotaError(error) ? "full" : "refused";
  }
}

export function forget(key) {
  remember(key, null);
}

// Browsers name the error differently: the standard name, Firefox's older
// one, and the legacy codes.
function isQuotaError(error) {
  return error instanceof DOMException &&
    (error.name === "QuotaExceededError" || error.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
      error.code === 22 || error.code === 1014);
}
