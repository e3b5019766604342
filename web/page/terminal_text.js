// Writes console text into the page as a terminal shows it: every character
// in one monospace cell, except emoji and flags, which take two, so the
// frames drawn around them line up as they do in a console window.
//
// The text goes into blocks that end at a line's end. A block once closed is
// never laid out again, so answering a line costs the same however long the
// session has grown. The page's text is exactly the console's: blocks and
// cells add no characters.
import { appendGrouped } from "./grouped_blocks.js";

const wide = /(\p{Regional_Indicator}{2}|\p{Emoji_Presentation}|\p{Extended_Pictographic}\uFE0F)/u;

function cells(text, className) {
  const span = document.createElement("span");
  if (className) span.className = className;
  // split() with a capturing group keeps the wide characters at odd indexes.
  text.split(wide).forEach((part, index) => {
    if (part === "") return;
    if (index % 2 === 1) {
      const cell = document.createElement("span");
      cell.className = "wide";
      cell.textContent = part;
      span.append(cell);
    } else {
      span.append(part);
    }
  });
  return span;
}

// Closed blocks, and the unfinished line's text, are hidden from screen
// readers: the page keeps a copy made for them (accessible_text.js).
function hiddenBlock(tag) {
  const block = document.createElement(tag);
  block.setAttribute("aria-hidden", "true");
  return block;
}

export class ConsoleText {
  // element: where the text goes. openLine: a block kept last in element,
  // that shows the unfinished line followed by what else it holds (the
  // session's input line); without one, the unfinished line is a block too.
  constructor(element, openLine = null) {
    this.element = element;
    this.openLine = openLine;
    // What holds the line not yet ended, if any.
    this.open = null;
  }

  clear() {
    for (const child of [...this.element.childNodes]) {
      if (child !== this.openLine) child.remove();
    }
    this.open?.remove();
    this.open = null;
  }

  append(text, className) {
    const end = text.lastIndexOf("\n") + 1;
    if (end > 0) {
      const ended = cells(text.slice(0, end), className);
      if (this.openLine) {
        const block = hiddenBlock("div");
        if (this.open) block.append(...this.open.childNodes);
        block.append(ended);
        appendGrouped(this.element, block, this.openLine);
        this.open?.remove();
      } else {
        this.holder().append(ended);
      }
      this.open = null;
    }
    if (end < text.length) this.holder().append(cells(text.slice(end), className));
  }

  holder() {
    if (!this.open) {
      this.open = hiddenBlock(this.openLine ? "span" : "div");
      if (this.openLine) this.openLine.prepend(this.open);
      else appendGrouped(this.element, this.open);
    }
    return this.open;
  }
}
