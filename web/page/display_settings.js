// The text size and the colour theme a visitor chose, kept between visits.
// Applied from the page's head too, before anything is drawn, so that a
// remembered choice neither flashes nor moves the page once it shows.
import { recall, remember } from "./page_memory.js";

export const textSizes = [75, 87.5, 100, 112.5, 125, 150, 175, 200];
const defaultSize = 100;

export function applyTextSize(percent) {
  document.documentElement.style.fontSize = percent === defaultSize ? "" : `${percent}%`;
}

export function savedTextSize() {
  const percent = recall("textSize", defaultSize);
  return textSizes.includes(percent) ? percent : defaultSize;
}

export function saveTextSize(percent) {
  remember("textSize", percent === defaultSize ? null : percent);
}

// "dark" or "light" when chosen; null follows the system's setting.
export function savedTheme() {
  const theme = recall("theme");
  return theme === "dark" || theme === "light" ? theme : null;
}

export function applyTheme(theme) {
  if (theme) document.documentElement.dataset.theme = theme;
  else delete document.documentElement.dataset.theme;
}

export function saveTheme(theme) {
  remember("theme", theme);
}

export function applySavedSettings() {
  applyTextSize(savedTextSize());
  applyTheme(savedTheme());
}
