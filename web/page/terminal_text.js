// Writes console text into the page as a terminal shows it: every character
// in one monospace cell, except emoji and flags, which take two, so the
// frames drawn around them line up as they do in a console window.
const wide = /(\p{Regional_Indicator}{2}|\p{Emoji_Presentation}|\p{Extended_Pictographic}\uFE0F)/u;

export function appendText(parent, text, className) {
  const block = document.createElement("span");
  if (className) block.className = className;
  // split() with a capturing group keeps the wide characters at odd indexes.
  text.split(wide).forEach((part, index) => {
    if (part === "") return;
    if (index % 2 === 1) {
      const cell = document.createElement("span");
      cell.className = "wide";
      cell.textContent = part;
      block.append(cell);
    } else {
      block.append(part);
    }
  });
  parent.append(block);
  return block;
}
