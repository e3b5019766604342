// The checker in the page: the editor underlines each problem as the learner
// types, marks it in the gutter, tells it on hover and lists it under the
// editor; a failed run marks its line and explains the error under the
// report; the session shows a hint under a line that had a problem, apart
// from the console's text, which stays the native program's.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import {
  launchBrowser, openPage, prompt, repository, runProgram, sessionTranscript, setEditorText, typeLine,
} from "./support.mjs";

const native = process.env.SORVANE_NATIVE ?? join(repository, "build", "sorvane");

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The list under the editor once the checker has answered for this text.
async function listedProblems(page, firstWords) {
  await page.waitForFunction((expected) => {
    const first = document.querySelector("#diagnostics li");
    return first !== null && first.textContent.startsWith(expected);
  }, { polling: 50, timeout: 10_000 }, firstWords);
  return page.$$eval("#diagnostics li", (items) => items.map((item) => item.textContent));
}

test("the editor underlines, marks and lists each problem as the text is typed", async () => {
  const { page, context, problems } = await openPage(browser);
  assert.deepEqual(await listedProblems(page, "Aucun problème"), ["Aucun problème trouvé."]);

  await setEditorText(page, "x = -5\nélève = 3\ny = minimum + 1\n");
  const listed = await listedProblems(page, "Ligne 1, colonne 5");
  assert.deepEqual(listed, [
    "Ligne 1, colonne 5 — erreur : pas de signe moins devant un nombre ou un nom : le langage n'a que la " +
      "soustraction. Suggestion : écrivez 0 - 5",
    "Ligne 2, colonne 1 — erreur : « élève » : un nom ne peut pas contenir de lettre accentuée. Suggestion : " +
      "écrivez eleve",
    "Ligne 3, colonne 5 — attention : « minimum » est lu ici avant d'avoir reçu une valeur dans le programme. " +
      "Suggestion : donnez-lui d'abord une valeur, par exemple minimum = 0",
  ]);
  // Underlines under the very characters, two errors and a warning.
  const underlined = await page.$$eval("#editor .cm-lintRange", (ranges) =>
    ranges.map((range) => [range.textContent, range.classList.contains("cm-lintRange-error") ? "error" : "warning"]));
  assert.deepEqual(underlined, [["-", "error"], ["élève", "error"], ["minimum", "warning"]]);
  // A mark in the gutter on each line with a problem.
  assert.equal(await page.$$eval("#editor .cm-lint-marker", (marks) => marks.length), 3);

  // The message on hover.
  const accent = await page.$$("#editor .cm-lintRange");
  await accent[1].hover();
  await page.waitForSelector(".cm-tooltip-lint", { timeout: 10_000 });
  assert.match(await page.$eval(".cm-tooltip-lint", (tip) => tip.textContent),
    /« élève » : un nom ne peut pas contenir de lettre accentuée/);

  // A click on a place in the list puts the cursor there.
  await page.click("#diagnostics li:nth-child(3) .place");
  // What follows the cursor on its line.
  const cursor = await page.evaluate(() => {
    const selection = window.getSelection();
    const line = selection.focusNode.parentElement.closest(".cm-line");
    const rest = document.createRange();
    rest.setStart(selection.focusNode, selection.focusOffset);
    rest.setEndAfter(line.lastChild);
    return rest.toString();
  });
  assert.equal(cursor, "minimum + 1");

  // Put right, the text has nothing left to say.
  await setEditorText(page, "x = 0 - 5\neleve = 3\nminimum = 2\ny = minimum + 1\n");
  assert.deepEqual(await listedProblems(page, "Aucun problème"), ["Aucun problème trouvé."]);
  assert.equal(await page.$$eval("#editor .cm-lintRange", (ranges) => ranges.length), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a failed run marks its line and explains the error under the report", async () => {
  const { page, context, problems } = await openPage(browser);
  await setEditorText(page, "x = 4\ny = 0\nz = x / y\n");
  const report = await runProgram(page);
  // The report stays the console's, English message included.
  assert.match(report, /❌ ERREUR D'EXÉCUTION:\n {3}division by zero\n/);
  assert.equal(await page.$eval("#report-explanation", (note) => note.hidden), false);
  assert.match(await page.$eval("#report-explanation", (note) => note.textContent),
    /^💡 Ligne 3 : division par zéro : le nombre par lequel on divise vaut 0\./);
  const marked = await page.$$eval("#editor .cm-errorLine", (lines) => lines.map((line) => line.textContent));
  assert.deepEqual(marked, ["z = x / y"]);

  // A run that succeeds takes both away.
  await setEditorText(page, "x = 4\ny = 2\nz = x / y\n");
  assert.match(await runProgram(page), /✅ Statut: SUCCÈS/);
  assert.equal(await page.$eval("#report-explanation", (note) => note.hidden), true);
  assert.equal(await page.$$eval("#editor .cm-errorLine", (lines) => lines.length), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test("the session shows a hint under a line that had a problem, outside the console's text", async () => {
  const { page, context, problems } = await openPage(browser);
  const lines = ["x = -5", "x = 1", "a = 1 / 0", "b = a + 1", "BOUCLE i DE 1 A 3"];
  for (const line of lines) await typeLine(page, line);

  const hints = await page.$$eval("#transcript .line-hint", (notes) => notes.map((note) => note.textContent));
  assert.equal(hints.length, 4, hints.join("\n"));
  assert.match(hints[0], /^💡 colonne 5 : pas de signe moins .*Suggestion : écrivez 0 - 5\.$/);
  assert.match(hints[1], /^💡 division par zéro/);
  assert.match(hints[2], /Cette erreur vient d'une ligne précédente, « a = 1 \/ 0 »/);
  assert.match(hints[3], /en session, chaque ligne est un programme à elle seule : cette BOUCLE doit se fermer/);
  // Each under its line: after that line's answer, before the next prompt.
  const after = await page.$$eval("#transcript .line-hint", (notes) =>
    notes.map((note) => note.previousElementSibling?.textContent ?? ""));
  assert.match(after[0], /📊 x = 5 = 5\n/);

  // The console's text is the native program's, byte for byte.
  const typed = lines.join("\n") + "\n";
  const console = execFileSync(native, [], { input: typed }).toString("utf8");
  const shown = await sessionTranscript(page);
  assert.equal(withoutTyping(shown, lines), console);
  assert.deepEqual(problems, []);
  await context.close();
});

// The page echoes each typed line after its prompt; the native program,
// reading a pipe, does not.
function withoutTyping(transcript, lines) {
  let text = transcript;
  for (const line of lines) text = text.replace(`${prompt}${line}\n`, prompt);
  return text;
}
