// Console text wider than its box scrolls sideways inside it. Phones hide
// scrollbars, so arrows on the box's edges show that there is more to see
// on that side.
export function watchSidewaysOverflow(box) {
  const frame = box.parentElement;
  const update = () => {
    const hidden = box.scrollWidth - box.clientWidth;
    frame.classList.toggle("more-to-left", hidden > 1 && box.scrollLeft > 1);
    frame.classList.toggle("more-to-right", hidden > 1 && box.scrollLeft < hidden - 1);
  };
  box.addEventListener("scroll", update, { passive: true });
  new ResizeObserver(update).observe(box);
  return update;
}
