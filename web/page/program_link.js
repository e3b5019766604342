// A link that carries a program: the page's own address with the program's
// UTF-8 text in the fragment, as base64url without padding. The fragment
// never leaves the browser, so the link works from disk and from any static
// host, and opening it sends nothing anywhere.
export const fragmentPrefix = "#programme=";

export function encodeProgram(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  // In slices: a spread of a whole long program would overflow the call stack.
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

// The program's text, or null when the fragment is not one this page wrote.
export function decodeProgram(encoded) {
  if (!/^[A-Za-z0-9_-]*$/.test(encoded) || encoded.length % 4 === 1) return null;
  const base64 = encoded.replaceAll("-", "+").replaceAll("_", "/");
  const binary = atob(base64 + "=".repeat((4 - (base64.length % 4)) % 4));
  const bytes = Uint8Array.from(binary, (character) => character.charCodeAt(0));
  try {
    return new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return null;
  }
}

export function linkTo(text, address = window.location.href) {
  return address.split("#")[0] + fragmentPrefix + encodeProgram(text);
}

// undefined: the address carries no program; null: it carries one that cannot be read.
export function programInAddress(hash = window.location.hash) {
  if (!hash.startsWith(fragmentPrefix)) return undefined;
  return decodeProgram(hash.slice(fragmentPrefix.length));
}

// Once loaded, the program leaves the address, so that a reload shows the
// edits made since rather than the link's text again.
export function forgetProgramInAddress() {
  history.replaceState(history.state, "", window.location.href.split("#")[0]);
}
