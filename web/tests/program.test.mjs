// The program side of the page: the editor opens on the sum example, runs it
// into the framed report dated by the browser's own clock, offers the
// repository's examples, and stops a program that does not end.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import {
  answerDialog, editorText, isDisabled, launchBrowser, masked, openPage, pause, prompt, reportText, repository, runProgram,
  screenshotPath, sessionOutput, setEditorText, textOf, typeLine, waitForRunEnd,
} from "./support.mjs";

const examples = join(repository, "examples");

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test("opens on the sum example and runs it into its report", async () => {
  const { page, context, problems } = await openPage(browser);
  assert.equal(await textOf(page, "#file-name"), "somme.sorvane");
  assert.equal(await editorText(page), readFileSync(join(examples, "somme.sorvane"), "utf8"));
  assert.ok(await page.$$eval("#editor .cm-content span",
    (spans) => spans.some((span) => span.textContent === "BOUCLE" && getComputedStyle(span).fontWeight >= 600)),
  "the keyword is highlighted");
  const report = await runProgram(page);
  assert.match(report, /║  🚀 EXÉCUTION: somme\.sorvane +║\n/);
  assert.match(report, /✅ RÉSULTAT FINAL:\n {3}📊 5050\n/);
  assert.ok(report.endsWith("║                    🎉 EXÉCUTION TERMINÉE                     ║\n" +
    "╚" + "═".repeat(62) + "╝\n"));
  assert.deepEqual(problems, []);
  await context.close();
});

test("the menu offers every example of the repository and loads the one chosen", async () => {
  const { page, context } = await openPage(browser);
  const offered = await page.$$eval("#examples option:not([disabled])", (options) => options.map((o) => o.textContent));
  // Level 1's, then level 2's and the exercises under their own headings.
  const inFolder = (folder) => readdirSync(folder).filter((name) => name.endsWith(".sorvane")).sort();
  assert.deepEqual(offered,
    [...inFolder(examples), ...inFolder(join(examples, "niveau2")), ...inFolder(join(examples, "exercices"))]);
  await page.select("#examples", "factorielle.sorvane");
  assert.equal(await textOf(page, "#file-name"), "factorielle.sorvane");
  assert.equal(await editorText(page), readFileSync(join(examples, "factorielle.sorvane"), "utf8"));
  assert.equal(masked(await runProgram(page)),
    readFileSync(join(repository, "tests", "golden", "example_factorielle", "stdout"), "utf8"));
  await context.close();
});

test("the report's header shows the browser's local date and time", async () => {
  // Far from any time zone this machine may be set to.
  const { page, context } = await openPage(browser, { timezone: "Pacific/Kiritimati" });
  const report = await runProgram(page);
  const shown = report.match(/📅 (\d\d):(\d\d):(\d\d) - (\d\d)\/(\d\d)\/(\d{4}) /);
  assert.ok(shown, report);
  const [hours, minutes, seconds, day, month, year] = shown.slice(1).map(Number);
  const headerTime = await page.evaluate(([y, mo, d, h, mi, s]) => new Date(y, mo - 1, d, h, mi, s).getTime(),
    [year, month, day, hours, minutes, seconds]);
  const now = await page.evaluate(() => Date.now());
  assert.ok(Math.abs(now - headerTime) < 60_000, `header ${shown[0]} is the page's local time`);
  await context.close();
});

test("Arrêter stops a program that does not end where it is: the report lists what the loop computed", async () => {
  const { page, context, problems } = await openPage(browser);
  await setEditorText(page, "depart = 7\nBOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
  await page.click("#run");
  await page.waitForFunction(() => !document.getElementById("program-stop").disabled);
  await pause(300);
  // The session answers while the program runs.
  await typeLine(page, "6 * 7");
  assert.ok((await sessionOutput(page)).endsWith(`📊 (6 * 7) = 42\n\n${prompt}`));
  assert.equal(await isDisabled(page, "#run"), true);
  await page.click("#program-stop");
  await waitForRunEnd(page);
  const report = await reportText(page);
  assert.match(report, /❌ ERREUR D'EXÉCUTION:\n {3}exécution interrompue\n/);
  assert.match(report, /│ depart +│ 7 +│ Entier/);
  const i = Number(report.match(/│ i +│ (\d+) +│ Entier/)?.[1]);
  assert.ok(i > 1000, `the loop had run: ${report}`);
  assert.match(report, /│ x +│ \d+ +│ Entier/);
  assert.match(report, / {3}❌ Statut: ERREUR\n/);
  // The time it ran, over the 300 ms waited above, not that of a run
  // stopped at its start.
  assert.match(report, /Temps d'exécution: (\d+m)?[\d.]+s\n|Temps d'exécution: ([3-9]\d\d|\d{4,})\.?\d*ms\n/);
  // A next run goes to its end.
  await page.select("#examples", "somme.sorvane");
  await answerDialog(page, "Remplacer");
  assert.match(await runProgram(page), /📊 5050\n/);
  assert.deepEqual(problems, []);
  await context.close();
});

// The right edge of the last character of each line of text that starts
// with one of the given characters, in the element's lines.
function rightEdges(page, selector, starts) {
  return page.evaluate(([selector, starts]) => {
    const element = document.querySelector(selector);
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const characters = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let at = 0; at < node.data.length; at++) characters.push([node, at]);
    }
    const text = characters.map(([node, at]) => node.data[at]).join("");
    const edges = [];
    let lineStart = 0;
    for (const line of text.split("\n")) {
      if (line.length > 0 && starts.includes(line[0])) {
        const [node, at] = characters[lineStart + line.length - 1];
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        edges.push({ line, right: Math.round(range.getBoundingClientRect().right * 10) / 10 });
      }
      lineStart += line.length + 1;
    }
    return edges;
  }, [selector, starts]);
}

test("tables line up in both panes (screenshot kept for the README)", async () => {
  const { page, context } = await openPage(browser);
  for (const line of ["x = 6 * 7", "nom_plus_long = x PLUS_GRAND 40", "VARIABLES"]) await typeLine(page, line);
  await runProgram(page);
  for (const selector of ["#transcript", "#report"]) {
    const edges = await rightEdges(page, selector, "┌│├└");
    assert.ok(edges.length >= 5, `${selector} holds a table`);
    assert.equal(new Set(edges.map(({ right }) => right)).size, 1, `${selector}: ${JSON.stringify(edges, null, 1)}`);
  }
  await page.screenshot({ path: screenshotPath("page") });
  await context.close();
});
