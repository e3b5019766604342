// The page by keyboard and screen reader: every control reached by Tab and
// showing its focus, "Ouvrir…" a real button, a note on leaving the editor,
// the focus back on the button after a run, a report that takes the focus,
// console text heard as lines and tables, and axe-core finding nothing wrong
// in each state the page is seen in.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  answerDialog, axeViolations, focusedId, launchBrowser, openPage, press, runProgram, setEditorText, typeLine,
  waitForRunEnd,
} from "./support.mjs";

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The focused element's name and whether a focus outline shows around it:
// its own, or that of the box it sits in (the session's line, the editor).
const focusShown = (page) => page.evaluate(() => {
  const focused = document.activeElement;
  const name = focused.id || focused.className.split(" ")[0];
  const outlined = [focused, focused.closest("#terminal, .editor")].filter(Boolean)
    .some((element) => {
      const style = getComputedStyle(element);
      return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2;
    });
  return { name, outlined };
});

describe("keyboard", () => {
  test("Tab reaches every control in order, each showing its focus; Échap then Tab leaves the editor", async () => {
    const { page, context } = await openPage(browser);
    await typeLine(page, "x = 1");
    // Tab goes on from where the page was last clicked: its title.
    await page.click("h1");
    const reached = [];
    for (let i = 0; i < 16; i++) {
      await page.keyboard.press("Tab");
      const { name, outlined } = await focusShown(page);
      assert.ok(outlined, `${name} shows its focus`);
      reached.push(name);
      if (name === "cm-content") {
        await page.keyboard.press("Tab");
        assert.equal((await focusShown(page)).name, "cm-content", "Tab indents in the editor");
        await page.keyboard.press("Escape");
      }
      if (name === "report") break;
    }
    assert.deepEqual(reached, ["text-smaller", "text-larger", "theme", "line", "examples", "level", "open", "save", "share",
      "page-copy", "run", "step", "trace", "cm-content", "report"]);
    await context.close();
  });

  test("Ouvrir… is a button that Entrée and Espace press, which asks the browser for its file picker", async () => {
    const { page, context } = await openPage(browser);
    assert.equal(await page.$eval("#open", (open) => open.tagName), "BUTTON");
    // Whether the picker then shows depends on the browser counting the
    // driver's keys as a person's; the mouse's way to it is tested with
    // every file the tests open. Here: the keys reach the file input.
    await page.evaluate(() => {
      window.pickerAsked = 0;
      const file = document.getElementById("file");
      file.addEventListener("click", (event) => { window.pickerAsked++; event.preventDefault(); });
    });
    // The control before it: the level's menu.
    await page.click("#level");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Tab");
    assert.equal(await focusedId(page), "open");
    await page.keyboard.press("Enter");
    await page.keyboard.press(" ");
    assert.equal(await page.evaluate(() => window.pickerAsked), 2);
    await context.close();
  });

  test("a note by the editor, which the editor names as its description, says Échap then Tab leaves it", async () => {
    const { page, context } = await openPage(browser);
    const note = await page.evaluate(() => {
      const id = document.querySelector(".cm-content").getAttribute("aria-describedby");
      const element = document.getElementById(id);
      return { text: element.textContent, shown: element.getBoundingClientRect().height > 0 };
    });
    assert.match(note.text, /Échap puis Tab/);
    assert.equal(note.shown, true);
    await context.close();
  });

  test("after a run by the button, or stopped by its own button, the focus is on Exécuter", async () => {
    const { page, context } = await openPage(browser);
    await page.focus("#run");
    await page.keyboard.press("Enter");
    await waitForRunEnd(page);
    await page.waitForFunction(() => document.querySelector("#report .out") !== null, { polling: 20 });
    assert.equal(await focusedId(page), "run");
    await setEditorText(page, "BOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
    await page.focus("#run");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.getElementById("program-stop").disabled, { polling: 20 });
    await page.focus("#program-stop");
    await page.keyboard.press("Enter");
    await waitForRunEnd(page);
    assert.equal(await focusedId(page), "run");
    await context.close();
  });

  test("the report takes the focus, as a named region", async () => {
    const { page, context } = await openPage(browser);
    await runProgram(page);
    await page.focus("#report");
    assert.equal(await focusedId(page), "report");
    assert.deepEqual(await page.$eval("#report", (report) => [report.getAttribute("role"), report.getAttribute("aria-label")]),
      ["region", "Rapport d'exécution"]);
    await context.close();
  });
});

describe("screen readers", () => {
  // What a screen reader reads: the tree without the parts hidden from it.
  const readable = (page, selector) => page.$eval(selector, (root) => {
    const lines = [];
    const walk = (node) => {
      if (node.nodeType === Node.ELEMENT_NODE && node.getAttribute("aria-hidden") === "true") return;
      if (node.nodeType === Node.ELEMENT_NODE && node.tagName === "TABLE") {
        const rows = [...node.rows].map((row) => [...row.cells].map((cell) => `${cell.tagName}:${cell.textContent}`));
        lines.push({ table: rows });
        return;
      }
      if (node.nodeType === Node.ELEMENT_NODE && node.tagName === "P") {
        lines.push(node.textContent);
        return;
      }
      node.childNodes.forEach(walk);
    };
    walk(root);
    return lines;
  });

  test("the session is heard as lines of text, and VARIABLES as a table with its headers", async () => {
    const { page, context } = await openPage(browser);
    await typeLine(page, "x = 6 * 7");
    await typeLine(page, "ok = x PLUS_GRAND 40");
    await typeLine(page, "VARIABLES");
    const heard = await readable(page, "#terminal");
    assert.ok(heard.includes("🇫🇷 LANGAGE DE PROGRAMMATION FRANÇAIS 🇫🇷"), "the banner's line, without its frame");
    assert.ok(heard.includes("🇫🇷 >> x = 6 * 7"), "a typed line with its prompt");
    assert.ok(heard.includes("📊 x = (6 * 7) = 42"));
    assert.deepEqual(heard.find((line) => line.table), { table: [
      ["TH:Nom", "TH:Valeur", "TH:Type"], ["TD:x", "TD:42", "TD:Entier"], ["TD:ok", "TD:vrai", "TD:Booléen"]] });
    assert.ok(heard.every((line) => line.table || !/[═║╔╗╚╝┌┐└┘│─]/u.test(line)), "no frame is read out");
    assert.equal(await page.$eval("#transcript-copy", (copy) => copy.getAttribute("role")), "log");
    await context.close();
  });

  test("the report is heard as lines and its variables as a table", async () => {
    const { page, context } = await openPage(browser);
    await runProgram(page);
    const heard = await readable(page, "#report");
    assert.ok(heard.includes("🚀 EXÉCUTION: somme.sorvane"));
    assert.ok(heard.includes("📊 5050"));
    assert.ok(heard.includes("✅ Statut: SUCCÈS"));
    assert.deepEqual(heard.find((line) => line.table), { table: [
      ["TH:Nom", "TH:Valeur", "TH:Type"], ["TD:total", "TD:5050", "TD:Entier"], ["TD:i", "TD:100", "TD:Entier"]] });
    // The copy is for screen readers only.
    assert.equal(await page.$eval("#report-copy", (copy) => copy.getBoundingClientRect().width <= 1), true);
    await context.close();
  });
});

describe("axe-core finds no violation", () => {
  const longProgram = Array.from({ length: 40 }, (_, i) => `variable_${i} = ${i} * ${i}`).join("\n") + "\n";
  const states = [
    ["fresh page", {}, async () => {}],
    ["after a long report", {}, async (page) => {
      await setEditorText(page, longProgram);
      await runProgram(page);
      for (const line of ["a = 1", "b = a PLUS_GRAND 0", "VARIABLES", "AIDE"]) await typeLine(page, line);
    }],
    ["dark mode", {}, async (page) => {
      await page.click("#theme");
      await runProgram(page);
      await typeLine(page, "VARIABLES");
    }],
    ["phone width", { width: 375, height: 740 }, async (page) => {
      await runProgram(page);
      await typeLine(page, "VARIABLES");
    }],
    ["a question open", {}, async (page) => {
      await page.click("#save");
      await page.waitForSelector("dialog[open]");
    }],
    ["step by step", {}, async (page) => {
      await setEditorText(page, "total = 0\nBOUCLE i DE 1 A 3\ntotal = total + i\nFIN\n");
      await page.click("#step");
      await page.waitForFunction(() => document.getElementById("step-where").textContent.startsWith("Pas 1 "),
        { polling: 20 });
      await page.click("#step-next");
      await page.waitForFunction(() => document.getElementById("step-where").textContent.startsWith("Pas 2 "),
        { polling: 20 });
    }],
    ["step by step, dark mode", {}, async (page) => {
      await page.click("#theme");
      await page.click("#step");
      await page.waitForFunction(() => document.getElementById("step-where").textContent.startsWith("Pas 1 "),
        { polling: 20 });
    }],
    ["the trace table", {}, async (page) => {
      await page.click("#trace");
      await waitForRunEnd(page);
    }],
    ["the trace table, dark mode", {}, async (page) => {
      await page.click("#theme");
      await page.click("#trace");
      await waitForRunEnd(page);
    }],
    ["a run under way", {}, async (page) => {
      await setEditorText(page, "BOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
      await page.click("#run");
      await page.waitForFunction(() => getComputedStyle(document.querySelector("#program-pane .running-sign")).visibility === "visible");
    }],
  ];
  for (const [state, size, reach] of states) {
    test(state, async () => {
      const { page, context } = await openPage(browser, size);
      await reach(page);
      const violations = await axeViolations(page);
      console.log(`axe, ${state}: ${violations.length} violations`);
      assert.deepEqual(violations, []);
      if (state === "a question open") await answerDialog(page, "Annuler");
      if (state === "a run under way" || state.startsWith("step by step")) await press(page, "Escape");
      await context.close();
    });
  }
});
