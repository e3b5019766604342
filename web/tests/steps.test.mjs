// The program step by step: the line of the step shown is marked in the
// editor and the variables after it listed, changed and new ones marked;
// Suivant, Précédent (the steps seen, again, without running anything),
// Continuer and Arrêter, by button and by key; and the trace table of a run,
// copied as the console's framed table and downloaded as its CSV file.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { join } from "node:path";
import {
  answerDialog, launchBrowser, masked, openPage, pause, press, reportText, runProgram, setEditorText, textOf, waitForDownload,
  waitForRunEnd,
} from "./support.mjs";

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const program = "total = 0\nBOUCLE i DE 1 A 3\ntotal = total + i\nFIN\ndouble = total * 2\n";

// What the page shows of the step: its heading, the marked line of the
// editor, and the variables as [name, value, mark].
function shownStep(page) {
  return page.evaluate(() => ({
    where: document.getElementById("step-where").textContent,
    marked: [...document.querySelectorAll("#editor .cm-stepLine")].map((line) => line.textContent),
    variables: [...document.querySelectorAll("#step-variables tr")].map((row) => [
      row.querySelector("th").textContent, row.querySelector(".value").textContent,
      row.querySelector(".change-mark")?.textContent ?? "",
    ]),
    announced: document.getElementById("step-announce").textContent,
  }));
}

// Waits until the step numbered n (from 1) shows, the engine idle.
async function waitForStep(page, n) {
  await page.waitForFunction((wanted) => {
    const where = document.getElementById("step-where").textContent;
    return !document.getElementById("step-panel").hidden && where.startsWith(`Pas ${wanted} `) &&
      !document.getElementById("step-next").disabled;
  }, { polling: 20, timeout: 10_000 }, n);
}

async function startSteps(page, text) {
  await setEditorText(page, text);
  await page.click("#step");
  await waitForStep(page, 1);
}

const steps = [
  { where: "Pas 1 · ligne 1 : total = 0", marked: ["total = 0"], variables: [["total", "0", "nouvelle"]] },
  { where: "Pas 2 · ligne 3 : total = total + i", marked: ["total = total + i"],
    variables: [["total", "1", "modifiée"], ["i", "1", "nouvelle"]] },
  { where: "Pas 3 · ligne 3 : total = total + i", marked: ["total = total + i"],
    variables: [["total", "3", "modifiée"], ["i", "2", "modifiée"]] },
];

describe("step by step", () => {
  test("Suivant runs the next statement, its line marked and the variables shown; Précédent shows the steps seen again", async () => {
    const { page, context, problems } = await openPage(browser);
    await startSteps(page, program);
    const first = await shownStep(page);
    assert.deepEqual({ where: first.where, marked: first.marked, variables: first.variables }, steps[0]);
    assert.equal(first.announced, "Pas 1, ligne 1. total = 0 (nouvelle).");
    assert.equal(await page.$eval("#step-back", (button) => button.disabled), true, "no step before the first");
    await page.click("#step-next");
    await waitForStep(page, 2);
    await page.keyboard.press("F10");
    await waitForStep(page, 3);
    const third = await shownStep(page);
    assert.deepEqual({ where: third.where, marked: third.marked, variables: third.variables }, steps[2]);
    assert.equal(third.announced, "Pas 3, ligne 3. total = 3, i = 2.");
    // Back, by key then by button, to the steps as they were shown.
    await page.keyboard.press("F9");
    await waitForStep(page, 2);
    const again = await shownStep(page);
    assert.deepEqual(again.variables, steps[1].variables);
    assert.deepEqual(again.marked, steps[1].marked);
    assert.equal(again.where, "Pas 2 (déjà vu) · ligne 3 : total = total + i");
    await page.click("#step-back");
    await waitForStep(page, 1);
    assert.deepEqual((await shownStep(page)).variables, steps[0].variables);
    // Forward through the steps seen, then on to a new one.
    await page.keyboard.press("F10");
    await waitForStep(page, 2);
    await page.keyboard.press("F10");
    await waitForStep(page, 3);
    await page.keyboard.press("F10");
    await waitForStep(page, 4);
    const fourth = await shownStep(page);
    assert.equal(fourth.where, "Pas 4 · ligne 3 : total = total + i");
    assert.deepEqual(fourth.variables, [["total", "6", "modifiée"], ["i", "3", "modifiée"]]);
    assert.equal(await page.evaluate(() => document.querySelector("#editor .cm-content").contentEditable), "false",
      "the text that runs cannot change");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("Continuer runs to the end and gives the report Exécuter gives, then the trace table", async () => {
    const { page, context } = await openPage(browser);
    await startSteps(page, program);
    await page.keyboard.press("F10");
    await waitForStep(page, 2);
    await page.keyboard.press("F8");
    await waitForRunEnd(page);
    const stepped = await reportText(page);
    assert.match(stepped, /📊 12\n/);
    assert.equal(await page.$eval("#step-panel", (panel) => panel.hidden), true);
    assert.equal(await page.$$eval("#editor .cm-stepLine", (lines) => lines.length), 0);
    assert.equal(await page.$eval("#trace-view", (view) => view.hidden), false);
    assert.equal(await page.evaluate(() => document.querySelector("#editor .cm-content").contentEditable), "true");
    assert.equal(masked(stepped), masked(await runProgram(page)));
    await context.close();
  });

  for (const [how, stop] of [
    ["Échap", (page) => press(page, "Escape")],
    ["the button", (page) => page.click("#program-stop")],
  ]) {
    test(`Arrêter by ${how} at a step gives the report of a stopped run, with the variables so far`, async () => {
      const { page, context } = await openPage(browser);
      await startSteps(page, program);
      await page.click("#step-next");
      await waitForStep(page, 2);
      await stop(page);
      await waitForRunEnd(page);
      const report = await reportText(page);
      assert.match(report, /❌ ERREUR D'EXÉCUTION:\n {3}exécution interrompue\n/);
      assert.match(report, /│ total +│ 1 +│ Entier/);
      assert.match(report, /│ i +│ 1 +│ Entier/);
      assert.doesNotMatch(report, /double/);
      assert.equal(await page.$eval("#step-panel", (panel) => panel.hidden), true);
      await context.close();
    });
  }

  test("Arrêter while Continuer runs an endless loop keeps what the loop computed", async () => {
    const { page, context } = await openPage(browser);
    await startSteps(page, "depart = 7\nBOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
    await page.keyboard.press("F8");
    await page.waitForFunction(() => document.getElementById("step-next").disabled, { polling: 20 });
    await pause(300);
    await press(page, "Escape");
    await waitForRunEnd(page);
    const report = await reportText(page);
    assert.match(report, /exécution interrompue/);
    assert.match(report, /│ depart +│ 7 +│ Entier/);
    assert.ok(Number(report.match(/│ i +│ (\d+) +│ Entier/)?.[1]) > 1000, report);
    await context.close();
  });

  test("each control shows its key, and a new text in the editor ends the steps", async () => {
    const { page, context } = await openPage(browser);
    const keys = await page.$$eval("#step, #step-back, #step-next, #step-continue, #program-stop", (buttons) =>
      buttons.map((button) => [button.id, button.getAttribute("aria-keyshortcuts"), button.title]));
    assert.deepEqual(keys.map(([id, key]) => [id, key]), [
      ["step", "Control+Shift+Enter"], ["program-stop", "Escape"], ["step-back", "F9"], ["step-next", "F10"],
      ["step-continue", "F8"],
    ]);
    for (const [id, , title] of keys) {
      const shown = { "Control+Shift+Enter": "Ctrl+Maj+Entrée", Escape: "Échap" };
      const key = keys.find(([other]) => other === id)[1];
      assert.ok(title.includes(shown[key] ?? key), `${id}: ${title}`);
    }
    for (const id of ["step-back", "step-next", "step-continue"]) {
      const key = keys.find(([other]) => other === id)[1];
      assert.equal(await page.$eval(`#${id} kbd`, (kbd) => kbd.textContent), key);
    }
    // Ctrl+Maj+Entrée in the editor starts the steps.
    await setEditorText(page, program);
    await press(page, "Control+Shift+Enter");
    await waitForStep(page, 1);
    await page.select("#examples", "conditions.sorvane");
    await answerDialog(page, "Remplacer");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /exécution interrompue/);
    assert.equal(await page.$eval("#step-panel", (panel) => panel.hidden), true);
    await context.close();
  });
});

describe("the trace table", () => {
  const factorial = "n = 3\nf = 1\nBOUCLE k DE 1 A n\nf = f * k\nFIN\nok = f PLUS_GRAND 5\n";
  // Worked out by hand from the program: one row per step, the loop's own
  // step after its last turn, cells empty before a variable is bound.
  const expectedCsv = "\uFEFFétape;ligne;n;f;k;ok\r\n" +
    "1;1;3;;;\r\n2;2;3;1;;\r\n3;4;3;1;1;\r\n4;4;3;2;2;\r\n5;4;3;6;3;\r\n6;3;3;6;3;\r\n7;6;3;6;3;vrai\r\n";

  const tableOf = (page) => page.$$eval("#trace-table tr", (rows) => rows.map((row) =>
    [...row.cells].map((cell) => `${cell.tagName}:${cell.firstChild?.textContent ?? ""}${cell.classList.contains("changed") ? "*" : ""}`)));

  test("Suivi runs the program and shows every step's variables, the changed ones marked", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, factorial);
    await page.click("#trace");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /✅ Statut: SUCCÈS/);
    assert.deepEqual(await tableOf(page), [
      ["TH:Étape", "TH:Ligne", "TH:n", "TH:f", "TH:k", "TH:ok"],
      ["TH:1", "TD:1", "TD:3*", "TD:", "TD:", "TD:"],
      ["TH:2", "TD:2", "TD:3", "TD:1*", "TD:", "TD:"],
      ["TH:3", "TD:4", "TD:3", "TD:1", "TD:1*", "TD:"],
      ["TH:4", "TD:4", "TD:3", "TD:2*", "TD:2*", "TD:"],
      ["TH:5", "TD:4", "TD:3", "TD:6*", "TD:3*", "TD:"],
      ["TH:6", "TD:3", "TD:3", "TD:6", "TD:3", "TD:"],
      ["TH:7", "TD:6", "TD:3", "TD:6", "TD:3", "TD:vrai*"],
    ]);
    assert.match(await textOf(page, "#trace-note"), /^7 pas\./);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a run that fails ends its table with the step that failed, its error in a last column", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "a = 2\nb = a - 2\nc = a / b\n");
    await page.click("#trace");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /❌ Statut: ERREUR/);
    // Line 3 fails with nothing changed; the store is the second step's.
    assert.deepEqual(await tableOf(page), [
      ["TH:Étape", "TH:Ligne", "TH:a", "TH:b", "TH:erreur"],
      ["TH:1", "TD:1", "TD:2*", "TD:", "TD:"],
      ["TH:2", "TD:2", "TD:2", "TD:0*", "TD:"],
      ["TH:3", "TD:3", "TD:2", "TD:0", "TD:division by zero"],
    ]);
    assert.match(await textOf(page, "#trace-note"), /^3 pas\./);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("Télécharger CSV gives the console's CSV file, byte for byte, and Copier its framed table", async () => {
    const { page, context } = await openPage(browser);
    await setEditorText(page, factorial);
    await page.click("#trace");
    await waitForRunEnd(page);
    const name = `${(await textOf(page, "#file-name")).replace(/\.sorvane$/, "")}-suivi.csv`;
    await page.click("#trace-download");
    const bytes = await waitForDownload(browser, name, null);
    assert.deepEqual(bytes, Buffer.from(expectedCsv, "utf8"));
    // What the page hands the clipboard.
    await page.evaluate(() => {
      navigator.clipboard.writeText = async (text) => { window.copied = text; };
    });
    await page.click("#trace-copy");
    await page.waitForFunction(() => document.getElementById("trace-status").textContent !== "", { polling: 20 });
    const copied = await page.evaluate(() => window.copied);
    assert.equal(copied,
      "\n📋 TABLEAU DE SUIVI:\n" +
      "┌───────┬───────┬─────┬─────┬─────┬────────┐\n" +
      "│ Étape │ Ligne │ n   │ f   │ k   │ ok     │\n" +
      "├───────┼───────┼─────┼─────┼─────┼────────┤\n" +
      "│ 1     │ 1     │ 3 * │     │     │        │\n" +
      "│ 2     │ 2     │ 3   │ 1 * │     │        │\n" +
      "│ 3     │ 4     │ 3   │ 1   │ 1 * │        │\n" +
      "│ 4     │ 4     │ 3   │ 2 * │ 2 * │        │\n" +
      "│ 5     │ 4     │ 3   │ 6 * │ 3 * │        │\n" +
      "│ 6     │ 3     │ 3   │ 6   │ 3   │        │\n" +
      "│ 7     │ 6     │ 3   │ 6   │ 3   │ vrai * │\n" +
      "└───────┴───────┴─────┴─────┴─────┴────────┘\n" +
      "   *: valeur changée à cette étape\n");
    assert.equal(await textOf(page, "#trace-status"), "Tableau copié.");
    await context.close();
  });

  test("at level 2 a last column « affichage » holds what AFFICHER wrote at each step, in the table and the CSV", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "# niveau 2\nn = 4\nAFFICHER \"n vaut\", n\nm = n + 1\n");
    await page.click("#trace");
    await waitForRunEnd(page);
    // By hand: the first line is the level's, so the steps are lines 2 to 4.
    assert.deepEqual(await tableOf(page), [
      ["TH:Étape", "TH:Ligne", "TH:n", "TH:m", "TH:affichage"],
      ["TH:1", "TD:2", "TD:4*", "TD:", "TD:"],
      ["TH:2", "TD:3", "TD:4", "TD:", "TD:n vaut 4"],
      ["TH:3", "TD:4", "TD:4", "TD:5*", "TD:"],
    ]);
    const name = `${(await textOf(page, "#file-name")).replace(/\.sorvane$/, "")}-suivi.csv`;
    // The test above downloaded a file of the same name.
    rmSync(join(browser.downloads, name), { force: true });
    await page.click("#trace-download");
    const bytes = await waitForDownload(browser, name, null);
    assert.deepEqual(bytes, Buffer.from("\uFEFFétape;ligne;n;m;affichage\r\n1;2;4;;\r\n2;3;4;;n vaut 4\r\n3;4;4;5;\r\n", "utf8"));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("an endless loop traced, then stopped, keeps its first 1000 steps only", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "x = 0\nBOUCLE i DE 1 A 1000000000000\nx = x + i\nFIN\n");
    await page.click("#trace");
    await pause(1500);
    await page.click("#program-stop");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /exécution interrompue/);
    assert.equal(await page.$$eval("#trace-table tbody tr", (rows) => rows.length), 1000);
    const note = await textOf(page, "#trace-note");
    const [, steps, left] = note.match(/^(\d+) pas ; les 1000 premiers sont montrés, (\d+) sont laissés de côté\.$/) ?? [];
    assert.ok(Number(steps) > 10_000, note);
    assert.equal(Number(left), Number(steps) - 1000);
    // Step 1000 is the loop's turn i = 999: x = 1 + 2 + ... + 999.
    assert.deepEqual(await page.$eval("#trace-table tbody tr:last-child",
      (row) => [...row.cells].map((cell) => cell.firstChild?.textContent ?? "")), ["1000", "3", "499500", "999"]);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a long run keeps its first 1000 steps and says how many were left out", async () => {
    const { page, context } = await openPage(browser);
    await setEditorText(page, "BOUCLE i DE 1 A 1200\nx = i\nFIN\n");
    await page.click("#trace");
    await waitForRunEnd(page);
    assert.equal(await page.$$eval("#trace-table tbody tr", (rows) => rows.length), 1000);
    assert.equal(await textOf(page, "#trace-note"),
      "1201 pas ; les 1000 premiers sont montrés, 201 sont laissés de côté.");
    await context.close();
  });
});
