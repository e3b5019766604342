// The header's A− and A+ buttons and the dark mode switch.
import {
  applyTextSize, applyTheme, saveTextSize, saveTheme, savedTextSize, savedTheme, textSizes,
} from "./display_settings.js";

export function setUpTextSize(smaller, larger) {
  let at = textSizes.indexOf(savedTextSize());
  const show = () => {
    applyTextSize(textSizes[at]);
    smaller.disabled = at === 0;
    larger.disabled = at === textSizes.length - 1;
  };
  const step = (by) => {
    at = Math.min(textSizes.length - 1, Math.max(0, at + by));
    saveTextSize(textSizes[at]);
    show();
  };
  smaller.addEventListener("click", () => step(-1));
  larger.addEventListener("click", () => step(1));
  show();
}

// The switch shows whether the page is dark now. Turning it to what the
// system asks for goes back to following the system.
export function setUpThemeSwitch(button) {
  const systemDark = window.matchMedia("(prefers-color-scheme: dark)");
  const isDark = () => (savedTheme() ?? (systemDark.matches ? "dark" : "light")) === "dark";
  const show = () => button.setAttribute("aria-checked", String(isDark()));
  button.addEventListener("click", () => {
    const wanted = isDark() ? "light" : "dark";
    const chosen = wanted === (systemDark.matches ? "dark" : "light") ? null : wanted;
    saveTheme(chosen);
    applyTheme(chosen);
    show();
  });
  systemDark.addEventListener("change", show);
  show();
}
