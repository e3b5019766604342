// The keys: Ctrl+Entrée runs from the editor; Échap, or Ctrl+C with nothing
// selected, stops what runs wherever the focus is; "⏳ en cours…" shows in
// the pane that runs; a sent line leaves the input for the next one.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  editorText, focusedId, isVisible, launchBrowser, openPage, pause, press, prompt, reportText, sessionOutput,
  sessionTranscript, setEditorText, startRunaway, waitForPrompt, waitForRunEnd,
} from "./support.mjs";

const endless = "depart = 7\nBOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n";
const runawayLine = "BOUCLE i DE 1 A 1000000000000 n = i FIN";
const stoppedReport = /❌ ERREUR D'EXÉCUTION:\n {3}exécution interrompue\n/;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function startEndlessProgram(page) {
  await setEditorText(page, endless);
  await page.click("#run");
  await page.waitForFunction(() => !document.getElementById("program-stop").disabled, { polling: 20 });
}

test("Ctrl+Entrée in the editor runs the program and leaves its text as it was", async () => {
  const { page, context, problems } = await openPage(browser);
  const before = await editorText(page);
  await page.click("#editor .cm-content");
  await press(page, "Control+Enter");
  await waitForRunEnd(page);
  await page.waitForFunction(() => document.querySelector("#report .out") !== null, { polling: 20 });
  assert.match(await reportText(page), /📊 5050\n/);
  assert.equal(await editorText(page), before);
  assert.equal(await focusedId(page), "", "the focus stays in the editor");
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains("cm-content")), true);
  assert.deepEqual(problems, []);
  await context.close();
});

describe("stopping from anywhere", () => {
  const places = [
    ["the editor", (page) => page.click("#editor .cm-content")],
    ["the session's input", (page) => page.focus("#line")],
    ["the page itself", (page) => page.evaluate(() => document.activeElement.blur())],
  ];
  for (const key of ["Escape", "Control+c"]) {
    for (const [place, focus] of places) {
      test(`${key} with the focus in ${place} stops a program`, async () => {
        const { page, context, problems } = await openPage(browser);
        await startEndlessProgram(page);
        await focus(page);
        await press(page, key);
        await waitForRunEnd(page);
        assert.match(await reportText(page), stoppedReport);
        assert.equal(await editorText(page), endless, "the key changed nothing in the editor");
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  }

  test("Échap in the editor stops a session line", async () => {
    const { page, context } = await openPage(browser);
    await startRunaway(page, `x = 1; ${runawayLine}`);
    await pause(200);
    await page.click("#editor .cm-content");
    await press(page, "Escape");
    await waitForPrompt(page);
    assert.match(await sessionOutput(page), /❌ Erreur: exécution interrompue\n💾 Variables: x=1/);
    await context.close();
  });

  test("with both panes running, the key stops the one with the focus", async () => {
    const { page, context } = await openPage(browser);
    await startEndlessProgram(page);
    await startRunaway(page, runawayLine);
    await press(page, "Escape");
    await waitForPrompt(page);
    assert.equal(await page.$eval("#program-stop", (button) => button.disabled), false, "the program still runs");
    await page.click("#editor .cm-content");
    await press(page, "Escape");
    await waitForRunEnd(page);
    assert.match(await reportText(page), stoppedReport);
    await context.close();
  });

  test("Ctrl+C with text selected in the editor copies and lets the program run", async () => {
    const { page, context } = await openPage(browser);
    await startEndlessProgram(page);
    await page.click("#editor .cm-content");
    await press(page, "Control+a");
    await press(page, "Control+c");
    await pause(300);
    assert.equal(await page.$eval("#program-stop", (button) => button.disabled), false, "the program still runs");
    await press(page, "Escape");
    await waitForRunEnd(page);
    await context.close();
  });
});

test("\"⏳ en cours…\" shows in the pane that runs, and only while it runs", async () => {
  const { page, context } = await openPage(browser);
  const signs = () => page.$$eval(".running-sign", (all) => all.map((sign) => getComputedStyle(sign).visibility));
  assert.deepEqual(await signs(), ["hidden", "hidden"]);
  await startRunaway(page, runawayLine);
  await page.waitForFunction(() => getComputedStyle(document.querySelector("#session-pane .running-sign")).visibility === "visible");
  assert.deepEqual(await signs(), ["visible", "hidden"]);
  assert.equal(await textOf(page), "⏳ en cours…");
  await press(page, "Escape");
  await waitForPrompt(page);
  await startEndlessProgram(page);
  await page.waitForFunction(() => getComputedStyle(document.querySelector("#program-pane .running-sign")).visibility === "visible");
  assert.deepEqual(await signs(), ["hidden", "visible"]);
  await press(page, "Escape");
  await waitForRunEnd(page);
  assert.deepEqual(await signs(), ["hidden", "hidden"]);
  await context.close();

  function textOf(page) {
    return page.$eval("#session-pane .running-sign", (sign) => sign.textContent);
  }
});

test("a sent line shows once, in the transcript, and the input is empty while it runs", async () => {
  const { page, context } = await openPage(browser);
  await startRunaway(page, runawayLine);
  assert.equal(await page.$eval("#line", (input) => input.value), "");
  assert.equal(await isVisible(page, "#line"), true);
  const shown = await sessionTranscript(page);
  assert.equal(shown.split(runawayLine).length - 1, 1);
  assert.ok(shown.endsWith(`${prompt}${runawayLine}\n`));
  await press(page, "Escape");
  await waitForPrompt(page);
  await context.close();
});
