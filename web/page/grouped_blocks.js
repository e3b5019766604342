// Text that only grows, kept in groups of a few dozen blocks: the browser
// then lays out a new block among the few of its group and the groups so
// far, not among every block since the session began.
const groupSize = 48;

// Appends node to the last group of parent (before `before`, if given).
export function appendGrouped(parent, node, before = null) {
  let group = before ? before.previousElementSibling : parent.lastElementChild;
  if (!group || !group.classList.contains("group") || group.childElementCount >= groupSize) {
    group = document.createElement("div");
    group.className = "group";
    parent.insertBefore(group, before);
  }
  group.append(node);
}
