// Text that only grows, kept in groups of a few dozen blocks. A full group
// is settled: from then on the browser lays it out and paints it only while
// it is in sight, at the size it had when it was filled, so adding a line
// costs the same however long the text has grown. The group being filled is
// always laid out, so that nothing moves while it grows.
const groupSize = 48;

function settle(group) {
  const { width, height } = group.getBoundingClientRect();
  group.style.containIntrinsicSize = `auto ${width}px auto ${height}px`;
  group.classList.add("settled");
}

// Appends node to the last group of parent (before `before`, if given).
export function appendGrouped(parent, node, before = null) {
  let group = before ? before.previousElementSibling : parent.lastElementChild;
  if (!group || !group.classList.contains("group") || group.childElementCount >= groupSize) {
    if (group?.classList.contains("group")) settle(group);
    group = document.createElement("div");
    group.className = "group";
    parent.insertBefore(group, before);
  }
  group.append(node);
}
