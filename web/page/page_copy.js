// The page as one file that carries a program: the teacher puts it on the
// school's site or sends it by mail, and it opens anywhere, offline, with the
// program (or the exercise) in it. The page's own text is taken as the
// browser parsed it, before the script changes anything; the program goes
// into a script element that runs nothing, which the copy reads when it opens.
const embeddedId = "sorvane-embedded";
const embeddedElement = new RegExp(`<script type="application/json" id="${embeddedId}">[^<]*</script>\\n?`, "g");

// Taken when this module is first evaluated: before the page's script has
// drawn anything. The settings the head applied to <html> are the visitor's,
// not the page's.
const source = "<!doctype html>\n" +
  document.documentElement.outerHTML.replace(/^<html[^>]*>/, '<html lang="fr">').replace(embeddedElement, "");

// The page with text inside. In JSON with every "<" escaped, nothing in the
// text can end the element early.
export function pageWith(text) {
  const json = JSON.stringify({ text }).replaceAll("<", "\\u003c");
  return source.replace("</head>", () => `<script type="application/json" id="${embeddedId}">${json}</script>\n</head>`);
}

// The text a copy carries, or null.
export function embeddedText() {
  const element = document.getElementById(embeddedId);
  if (!element) return null;
  try {
    const { text } = JSON.parse(element.textContent);
    return typeof text === "string" ? text : null;
  } catch {
    return null;
  }
}
