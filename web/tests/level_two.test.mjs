// Level 2 in the page: the « Niveau » menu, which adds or takes away the
// first line « # niveau 2 » and follows the first line of a text opened;
// the session at the menu's level; level 2's examples; AFFICHER's lines in
// the report and the session; LIRE's input field (Entrée sends, Échap stops),
// in a run, step by step, and in the session; and the colours of level 2's
// words. Expected texts are worked out by hand, or are the console's golden
// transcript of the same example with the same reply.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import {
  answerDialog, answerTo, chooseFile, editorText, fill, launchBrowser, masked, openFile, openPage, pageUrl, press, reportText, repository,
  sessionOutput, setEditorText, textOf, waitForPrompt, waitForRunEnd,
} from "./support.mjs";

const levelTwoExamples = join(repository, "examples", "niveau2");
const example = (name) => readFileSync(join(levelTwoExamples, name), "utf8");
const somme = readFileSync(join(repository, "examples", "somme.sorvane"), "utf8");

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const levelShown = (page) => page.$eval("#level", (menu) => menu.value);
const replyShown = (page) => page.$eval("#reply", (field) => !field.hidden);

async function waitForReplyField(page) {
  await page.waitForFunction(() => !document.getElementById("reply").hidden &&
    document.activeElement === document.getElementById("reply"), { polling: 20, timeout: 10_000 });
}

// Types a reply into the report's field and sends it with Entrée.
async function reply(page, text) {
  await waitForReplyField(page);
  await fill(page, "#reply", text);
  await page.keyboard.press("Enter");
}

// The session's transcript once a new session at the menu's level is open.
async function waitForBanner(page, levelTwo) {
  await page.waitForFunction((two) => {
    const text = document.getElementById("transcript").textContent;
    return text.includes("LANGAGE DE PROGRAMMATION") && text.includes("🎓 Niveau 2") === two &&
      !document.getElementById("line").readOnly;
  }, { polling: 20, timeout: 10_000 }, levelTwo);
}

describe("the Niveau menu", () => {
  test("adds and takes away the first line, and the engine reads the level the menu shows", async () => {
    const { page, context, problems } = await openPage(browser);
    assert.equal(await editorText(page), somme);
    assert.equal(await levelShown(page), "1");
    await page.select("#level", "2");
    assert.equal(await editorText(page), `# niveau 2\n${somme}`);
    await page.select("#level", "1");
    assert.equal(await editorText(page), somme);

    await setEditorText(page, "x = -5\nAFFICHER x * 2\n");
    await page.select("#level", "2");
    await page.click("#run");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /📤 AFFICHAGE:\n-10\n\n/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("follows the first line of the text, as the engine reads it", async () => {
    const { page, context } = await openPage(browser);
    const cases = [
      ["# niveau 2\nx = 1\n", "2"],
      ["# NIVEAU 2\n", "2"],
      ["# Niveau 2   \nx = 1\n", "2"],
      ["# niveau 2", "2"],
      ["#niveau 2\n", "1"],
      ["# niveau  2\n", "1"],
      ["# niveau 3\n", "1"],
      ["# niveau 2 !\n", "1"],
      ["x = 1\n# niveau 2\n", "1"],
      ["", "1"],
    ];
    for (const [text, level] of cases) {
      await setEditorText(page, text);
      assert.equal(await levelShown(page), level, JSON.stringify(text));
    }
    // Over the edits just made, the page asks first.
    await chooseFile(page, "deux.sorvane", "# niveau 2\nPOUR i DE 1 A 3\nAFFICHER i\nFIN\n");
    await answerDialog(page, "Remplacer");
    assert.equal(await textOf(page, "#file-name"), "deux.sorvane");
    assert.equal(await levelShown(page), "2");
    await openFile(page, "un.sorvane", "BOUCLE i DE 1 A 3 i FIN\n");
    assert.equal(await levelShown(page), "1");
    await context.close();
  });

  test("a link's program gives its level, and the session follows it", async () => {
    const text = "# niveau 2\nAFFICHER \"lien\"\n";
    const url = `${pageUrl}#programme=${Buffer.from(text).toString("base64url")}`;
    const { page, context } = await openPage(browser, { url, wait: false });
    await waitForBanner(page, true);
    assert.equal(await editorText(page), text);
    assert.equal(await levelShown(page), "2");
    await context.close();
  });
});

describe("the session", () => {
  test("is at the menu's level: a new session when it changes", async () => {
    const { page, context, problems } = await openPage(browser);
    assert.doesNotMatch(await sessionOutput(page), /Niveau 2/);
    // At level 1, AFFICHER is a name like any other.
    assert.match(await answerTo(page, "AFFICHER = 3"), /^📊 AFFICHER = 3 = 3\n/);
    await page.select("#level", "2");
    await waitForBanner(page, true);
    const answer = await answerTo(page, "AFFICHER \"somme :\", 2 + 3, VRAI ET FAUX");
    assert.match(answer, /^somme : 5 faux\n/);
    await page.select("#level", "1");
    await waitForBanner(page, false);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("LIRE asks in the transcript: Entrée sends the reply, Échap stops the line", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#level", "2");
    await waitForBanner(page, true);
    await fill(page, "#line", "LIRE a, b");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("transcript").textContent.endsWith("❓ a ? ") &&
      !document.getElementById("line").readOnly, { polling: 20 });
    assert.equal(await page.$eval("#line", (line) => line.getAttribute("aria-label")), "Réponse à la question");
    assert.equal(await page.$eval("#session-stop", (button) => button.disabled), false);
    await fill(page, "#line", "7");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("transcript").textContent.endsWith("7\n❓ b ? ") &&
      !document.getElementById("line").readOnly, { polling: 20 });
    await fill(page, "#line", "-2");
    await page.keyboard.press("Enter");
    await waitForPrompt(page);
    // 7 % 5 is 2, and 2 * -2 is -4.
    assert.match(await answerTo(page, "(a % 5) * b"), / = -4\n/);

    await fill(page, "#line", "LIRE c");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("transcript").textContent.endsWith("❓ c ? "),
      { polling: 20 });
    await page.keyboard.press("Escape");
    await waitForPrompt(page);
    assert.match(await sessionOutput(page), /❓ c \? \n❌ Erreur: exécution interrompue\n/);
    assert.equal(await page.$eval("#line", (line) => line.getAttribute("aria-label")), "Ligne à évaluer");
    assert.match(await answerTo(page, "a + b"), / = 5\n/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe("a program at level 2", () => {
  test("the menu offers level 2's examples, each loading at level 2", async () => {
    const { page, context } = await openPage(browser);
    const offered = await page.$$eval("#examples optgroup[label='Niveau 2'] option",
      (options) => options.map((option) => option.textContent));
    assert.deepEqual(offered, readdirSync(levelTwoExamples).filter((name) => name.endsWith(".sorvane")).sort());
    await page.select("#examples", "niveau2/pgcd.sorvane");
    assert.equal(await editorText(page), example("pgcd.sorvane"));
    assert.equal(await textOf(page, "#file-name"), "pgcd.sorvane");
    assert.equal(await levelShown(page), "2");
    await page.click("#run");
    await waitForRunEnd(page);
    // Euclid: 1071 = 2 × 462 + 147, 462 = 3 × 147 + 21, 147 = 7 × 21.
    assert.match(await reportText(page), /📤 AFFICHAGE:\nPGCD : 21\n\n/);
    await context.close();
  });

  test("LIRE shows a field at the end of the report; the reply gives the console's report", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "niveau2/secondes.sorvane");
    await page.click("#run");
    await waitForReplyField(page);
    assert.match(await reportText(page), /╝\n\n📤 AFFICHAGE:\n❓ secondes \? $/);
    assert.match(await page.$eval("#reply", (field) => field.getAttribute("aria-label")), /secondes \?/);
    await reply(page, "3725");
    await waitForRunEnd(page);
    assert.equal(await replyShown(page), false);
    // 3725 s are 1 h (3600 s), 2 min (120 s) and 5 s.
    assert.equal(masked(await reportText(page)),
      readFileSync(join(repository, "tests", "golden", "example_niveau2_secondes", "stdout"), "utf8"));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a reply that is no integer is asked again; Échap stops the run at the question", async () => {
    const { page, context } = await openPage(browser);
    await page.select("#examples", "niveau2/secondes.sorvane");
    await page.click("#run");
    await reply(page, "douze");
    await page.waitForFunction(() => document.getElementById("report-text").textContent.endsWith("❓ secondes ? ") &&
      document.getElementById("report-text").textContent.includes("douze"), { polling: 20 });
    assert.match(await reportText(page), new RegExp(
      "❓ secondes \\? douze\n   ⚠️  « douze » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n" +
      "❓ secondes \\? $"));
    await waitForReplyField(page);
    await page.keyboard.press("Escape");
    await waitForRunEnd(page);
    const report = await reportText(page);
    assert.match(report, /❓ secondes \? \n\n/);
    assert.match(report, /exécution interrompue/);
    assert.equal(await replyShown(page), false);
    await context.close();
  });

  test("step by step, AFFICHER's lines show at their step and LIRE asks between steps", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "# niveau 2\nAFFICHER \"bonjour\"\nLIRE n\nn = n * 2\nAFFICHER n\n");
    await page.click("#step");
    await page.waitForFunction(() => document.getElementById("step-where").textContent.startsWith("Pas 1 "),
      { polling: 20 });
    assert.match(await reportText(page), /📤 AFFICHAGE:\nbonjour\n$/);
    await press(page, "F10");
    await reply(page, "21");
    await page.waitForFunction(() => document.getElementById("step-where").textContent.startsWith("Pas 2 ") &&
      !document.getElementById("step-next").disabled, { polling: 20 });
    assert.equal(await textOf(page, "#step-where"), "Pas 2 · ligne 3 : LIRE n");
    assert.deepEqual(await page.$$eval("#step-variables tr", (rows) => rows.map((row) => row.textContent)),
      ["n21 nouvelle"]);
    await press(page, "F8");
    await waitForRunEnd(page);
    assert.match(await reportText(page), /📤 AFFICHAGE:\nbonjour\n❓ n \? 21\n42\n\n/);
    assert.match(await reportText(page), /│ n +│ 42 +│ Entier/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe("highlighting", () => {
  // The colour of each word of the editor's line n (from 1).
  const coloursOf = (page, n) => page.$$eval("#editor .cm-line", (lines, at) => {
    const colours = {};
    for (const span of lines[at - 1].querySelectorAll("span")) colours[span.textContent] = getComputedStyle(span).color;
    return colours;
  }, n);

  test("level 2's words and operators are coloured in a level-2 text only", async () => {
    const { page, context } = await openPage(browser);
    await setEditorText(page, "# niveau 2\nSI VRAI ET x >= 2 ALORS AFFICHER \"oui\" FIN\nEGAL\n");
    const two = await coloursOf(page, 2);
    const wordOperator = (await coloursOf(page, 3)).EGAL;
    assert.equal(two.AFFICHER, two.SI, "AFFICHER as a keyword");
    assert.equal(two.ET, wordOperator, "ET as a word operator");
    assert.ok(two.VRAI && two.VRAI !== two.SI, "VRAI as a value");
    assert.ok(two['"oui"'], "the text has a colour of its own");
    assert.ok(two[">="], ">= as one operator");
    await page.select("#level", "1");
    const one = await coloursOf(page, 1);
    assert.equal(one.SI, two.SI);
    // Plain names at level 1 (a span may still hold them: the checker's marks).
    assert.notEqual(one.AFFICHER, two.SI, "a plain name at level 1");
    assert.notEqual(one.ET, wordOperator);
    await context.close();
  });
});
