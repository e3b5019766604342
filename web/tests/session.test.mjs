// The session in the page: opened ready to type, lines answered with the
// console's texts, its history and commands, and lines that never end
// stopped by Ctrl+C or by the button where they are, keeping the variables,
// those the loop had computed too.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import {
  answerTo, fill, focusedId, isVisible, launchBrowser, openPage, pageFile, pause, press, prompt, sessionOutput,
  sessionTranscript, startRunaway, typeLine, waitForPrompt,
} from "./support.mjs";

const runaway = "BOUCLE i DE 1 A 1000000000000 x = x + i FIN";

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function freshPage() {
  const opened = await openPage(browser);
  return opened;
}

describe("opening", () => {
  test("shows the banner and the prompt, with the keyboard in the input line", async () => {
    const { page, problems, context } = await freshPage();
    const output = await sessionOutput(page);
    assert.match(output, /^\n╔═{62}╗\n║ +🇫🇷 LANGAGE DE PROGRAMMATION FRANÇAIS 🇫🇷 +║\n/);
    assert.ok(output.endsWith(`📁 Utilisez 'sorvane.exe fichier.sorvane' pour exécuter un fichier\n\n${prompt}`), output);
    assert.equal(await focusedId(page), "line");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("works from a static server as from the disk", async () => {
    const server = createServer((request, response) => {
      if (request.url !== "/" && request.url !== "/index.html") {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(readFileSync(pageFile));
    });
    await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
    try {
      const url = `http://127.0.0.1:${server.address().port}/`;
      const { page, problems, context } = await openPage(browser, { url });
      assert.equal(await answerTo(page, "x = 6 * 7"), `📊 x = (6 * 7) = 42\n💾 Variables: x=42\n${prompt}`);
      assert.deepEqual(problems, []);
      await context.close();
    } finally {
      server.close();
    }
  });
});

describe("typed lines", () => {
  test("a line is echoed after its prompt and answered as the console answers it", async () => {
    const { page, problems, context } = await freshPage();
    assert.equal(await answerTo(page, "x = 6 * 7"), `📊 x = (6 * 7) = 42\n💾 Variables: x=42\n${prompt}`);
    assert.ok((await sessionTranscript(page)).endsWith(`${prompt}x = 6 * 7\n📊 x = (6 * 7) = 42\n💾 Variables: x=42\n${prompt}`));
    assert.equal(await answerTo(page, "y = x PLUS_GRAND 40"),
      `📊 y = (x PLUS_GRAND 40) = vrai\n💾 Variables: x=42, y=vrai\n${prompt}`);
    assert.equal(await answerTo(page, "VARIABLES"),
      "\n📊 VARIABLES ACTUELLES:\n" +
      "┌─────────────────┬─────────────────┬─────────────────┐\n" +
      "│ Nom             │ Valeur          │ Type            │\n" +
      "├─────────────────┼─────────────────┼─────────────────┤\n" +
      "│ x               │ 42              │ Entier          │\n" +
      "│ y               │ vrai            │ Booléen         │\n" +
      "└─────────────────┴─────────────────┴─────────────────┘\n" + prompt);
    assert.equal(await answerTo(page, "EFFACER"), `✨ Environnement effacé\n\n${prompt}`);
    assert.equal(await answerTo(page, "x"), `❌ Erreur: identifier not found: x\n\n${prompt}`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("Up and Down recall earlier lines, and Down comes back to the line being typed", async () => {
    const { page, context } = await freshPage();
    await typeLine(page, "a = 1");
    await typeLine(page, "b = 2");
    const inputValue = () => page.$eval("#line", (input) => input.value);
    await fill(page, "#line", "c =");
    await page.keyboard.press("ArrowUp");
    assert.equal(await inputValue(), "b = 2");
    await page.keyboard.press("ArrowUp");
    assert.equal(await inputValue(), "a = 1");
    await page.keyboard.press("ArrowUp");
    assert.equal(await inputValue(), "a = 1");
    await page.keyboard.press("ArrowDown");
    assert.equal(await inputValue(), "b = 2");
    await page.keyboard.press("ArrowDown");
    assert.equal(await inputValue(), "c =");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await waitForPrompt(page);
    assert.ok((await sessionOutput(page)).endsWith(`📊 b = 2 = 2\n💾 Variables: a=1, b=2\n${prompt}`));
    await context.close();
  });

  test("SORTIR says goodbye and offers a new session, which starts empty", async () => {
    const { page, context } = await freshPage();
    await typeLine(page, "x = 5");
    const goodbye = await answerTo(page, "SORTIR");
    assert.match(goodbye, /👋 AU REVOIR ET MERCI !/);
    assert.ok(goodbye.endsWith("╚" + "═".repeat(62) + "╝\n\n"), "no prompt after the goodbye");
    assert.equal(await isVisible(page, "#line"), false);
    await page.click("#session-restart");
    await waitForPrompt(page);
    assert.ok((await sessionOutput(page)).startsWith("\n╔"), "the new session opens with the banner");
    assert.equal(await focusedId(page), "line");
    assert.equal(await answerTo(page, "x"), `❌ Erreur: identifier not found: x\n\n${prompt}`);
    await context.close();
  });
});

describe("stopping a line that does not end", () => {
  const interrupted = "❌ Erreur: exécution interrompue\n";

  for (const [how, stop] of [
    ["Ctrl+C", (page) => press(page, "Control+c")],
    ["the button", (page) => page.click("#session-stop")],
  ]) {
    test(`by ${how}: the console's message, and the loop's variables keep what it computed`, async () => {
      const { page, problems, context } = await freshPage();
      await typeLine(page, "x = 1");
      await startRunaway(page, "BOUCLE i DE 1 A 1000000000000 y = i FIN");
      // The page answers while the loop runs.
      await pause(300);
      assert.equal(await page.evaluate(() => 6 * 7), 42);
      assert.equal(await page.$eval("#terminal", (terminal) => terminal.className), "terminal busy");
      const before = (await sessionOutput(page)).length;
      await stop(page);
      await waitForPrompt(page);
      const answer = (await sessionOutput(page)).slice(before);
      const kept = answer.match(new RegExp(`^${interrupted}💾 Variables: (x=1, i=(\\d+), y=(\\d+))\n${prompt}$`));
      assert.ok(kept, answer);
      const [, variables, i, y] = kept;
      assert.ok(Number(i) > 1000, `the loop had run: i=${i}`);
      assert.equal(await answerTo(page, "i"), `📊 i = ${i}\n💾 Variables: ${variables}\n${prompt}`);
      assert.equal(await answerTo(page, "y"), `📊 y = ${y}\n💾 Variables: ${variables}\n${prompt}`);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test("a stopped line and the lines after it go on with the same store; EFFACER still clears it", async () => {
    const { page, context } = await freshPage();
    await typeLine(page, "old = 1");
    await typeLine(page, "EFFACER");
    await typeLine(page, "x = 10");
    await startRunaway(page, `w = 3; ${runaway}`);
    await page.click("#session-stop");
    await waitForPrompt(page);
    await typeLine(page, "x = 0");
    await startRunaway(page, runaway);
    await press(page, "Control+c");
    await waitForPrompt(page);
    const table = await answerTo(page, "VARIABLES");
    assert.match(table, /│ w +│ 3 +│ Entier/);
    // The second loop had added to x from 0.
    const x = Number(table.match(/│ x +│ (\d+) +│ Entier/)[1]);
    assert.ok(x > 0, table);
    assert.doesNotMatch(table, /old/);
    await context.close();
  });

  test("Ctrl+C with text selected copies and lets the line run", async () => {
    const { page, context } = await freshPage();
    await typeLine(page, "x = 0");
    await startRunaway(page, runaway);
    await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById("transcript").firstChild);
      window.getSelection().removeAllRanges();
      window.getSelection().addRange(range);
    });
    await press(page, "Control+c");
    await pause(300);
    assert.equal(await page.$eval("#session-stop", (button) => button.disabled), false, "the line still runs");
    await page.evaluate(() => window.getSelection().removeAllRanges());
    await press(page, "Control+c");
    await waitForPrompt(page);
    assert.match(await sessionOutput(page), new RegExp(`${interrupted}💾 Variables: x=\\d+, i=\\d+\n`));
    await context.close();
  });

  test("Ctrl+C at the prompt drops the typed text and says how to quit", async () => {
    const { page, context } = await freshPage();
    await fill(page, "#line", "x = 1 +");
    const before = (await sessionOutput(page)).length;
    await press(page, "Control+c");
    await waitForPrompt(page);
    assert.equal((await sessionOutput(page)).slice(before), `\n🚪 Tapez 'SORTIR' pour quitter\n${prompt}`);
    assert.equal(await page.$eval("#line", (input) => input.value), "");
    assert.equal(await answerTo(page, "x"), `❌ Erreur: identifier not found: x\n\n${prompt}`);
    await context.close();
  });
});
