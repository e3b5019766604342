// The program's text is kept: restored after a reload, saved to a file whose
// name is asked the first time, and never replaced behind a person's back.
// The report names the program as it was saved or opened.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  answerDialog, chooseFile, dialogQuestion, downloadedFiles, editorText, fill, launchBrowser, openFile, openPage, press, reloadKept,
  repository, runProgram, setEditorText, textOf, waitForDownload, waitForPrompt,
} from "./support.mjs";

const example = (name) => readFileSync(join(repository, "examples", name), "utf8");
const reportName = async (page) => (await runProgram(page)).match(/🚀 EXÉCUTION: (.+?) *║/)[1];
const editedMarkShown = (page) => page.$eval("#file-edited", (mark) => !mark.hidden);

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

describe("the editor's text", () => {
  test("comes back after a reload, edits and name included", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "# à garder\nn = 6 * 7\nn\n");
    assert.equal(await textOf(page, "#file-name"), "programme.sorvane", "an edited example is a new program");
    assert.equal(await editedMarkShown(page), true);
    await reloadKept(page);
    await waitForPrompt(page);
    assert.equal(await editorText(page), "# à garder\nn = 6 * 7\nn\n");
    assert.equal(await textOf(page, "#file-name"), "programme.sorvane");
    assert.equal(await editedMarkShown(page), true);
    assert.equal(await reportName(page), "programme.sorvane");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("is not kept from one browser profile to another", async () => {
    const first = await openPage(browser);
    await setEditorText(first.page, "secret = 1\n");
    const second = await openPage(browser);
    assert.equal(await editorText(second.page), example("somme.sorvane"));
    await first.context.close();
    await second.context.close();
  });
});

describe("Enregistrer", () => {
  test("asks the name the first time, downloads the text, and the report then uses the name", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "a = 1\nb = a + 1\n");
    await page.click("#save");
    assert.match(await dialogQuestion(page), /téléchargé/);
    assert.equal(await page.$eval("dialog[open] input", (input) => input.value), "programme.sorvane");
    await fill(page, "dialog[open] input", "mon essai");
    await answerDialog(page, "💾 Enregistrer");
    assert.equal(await waitForDownload(browser, "mon essai.sorvane"), "a = 1\nb = a + 1\n");
    assert.equal(await textOf(page, "#file-name"), "mon essai.sorvane");
    assert.equal(await editedMarkShown(page), false);
    assert.equal(await reportName(page), "mon essai.sorvane");

    // Edited again: the name stays, and the next save asks nothing.
    await page.click("#editor .cm-content");
    await press(page, "Control+Home");
    await page.keyboard.press("End");
    await page.keyboard.type(" + 1");
    assert.equal(await editedMarkShown(page), true);
    assert.equal(await textOf(page, "#file-name"), "mon essai.sorvane");
    await page.click("#save");
    assert.equal(await page.$("dialog[open]"), null);
    // The browser may overwrite the first file or name the second apart.
    let saved;
    for (let tries = 0; tries < 100 && !saved; tries++) {
      saved = Object.entries(downloadedFiles(browser))
        .find(([name, text]) => /^mon essai.*\.sorvane$/.test(name) && text === "a = 1 + 1\nb = a + 1\n");
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.ok(saved, `the edited text was downloaded: ${JSON.stringify(downloadedFiles(browser))}`);

    // The saved name comes back with the text.
    await reloadKept(page);
    await waitForPrompt(page);
    assert.equal(await textOf(page, "#file-name"), "mon essai.sorvane");
    assert.equal(await editedMarkShown(page), false);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("cancelled, saves nothing and keeps the program new", async () => {
    const { page, context } = await openPage(browser);
    await setEditorText(page, "jamais = 0\n");
    const before = Object.keys(downloadedFiles(browser)).length;
    await page.click("#save");
    await answerDialog(page, "Annuler");
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(Object.keys(downloadedFiles(browser)).length, before);
    assert.equal(await textOf(page, "#file-name"), "programme.sorvane");
    assert.equal(await editedMarkShown(page), true);
    await context.close();
  });
});

describe("replacing the program", () => {
  const ways = [
    ["an example", "factorielle.sorvane", (page) => page.select("#examples", "factorielle.sorvane")],
    ["a file", "ouvert.sorvane", (page) => chooseFile(page, "ouvert.sorvane", "ouvert = 1\n")],
  ];

  for (const [what, name, replace] of ways) {
    test(`${what} over unsaved edits asks first: Annuler keeps them, Remplacer replaces them`, async () => {
      const { page, context, problems } = await openPage(browser);
      await setEditorText(page, "mes = 1\n");
      const question = new RegExp(`pas enregistrées.*« ${name.replace(".", "\\.")} »`);
      await replace(page);
      assert.match(await dialogQuestion(page), question);
      await answerDialog(page, "Annuler");
      assert.equal(await editorText(page), "mes = 1\n");
      assert.equal(await textOf(page, "#file-name"), "programme.sorvane");

      await replace(page);
      assert.match(await dialogQuestion(page), question);
      await answerDialog(page, "Remplacer");
      assert.equal(await textOf(page, "#file-name"), name);
      assert.equal(await editedMarkShown(page), false);
      assert.equal(await reportName(page), name);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test("without edits, an example or a file replaces the program at once", async () => {
    const { page, context } = await openPage(browser);
    await page.select("#examples", "conditions.sorvane");
    assert.equal(await page.$("dialog[open]"), null);
    assert.equal(await editorText(page), example("conditions.sorvane"));
    await openFile(page, "autre.sorvane", "autre = 2\n");
    assert.equal(await editorText(page), "autre = 2\n");
    await context.close();
  });

  test("an opened file keeps its name when edited; an edited example becomes programme.sorvane", async () => {
    const { page, context } = await openPage(browser);
    await page.click("#editor .cm-content");
    await page.keyboard.type("# modifié\n");
    assert.equal(await reportName(page), "programme.sorvane");
    await page.select("#examples", "somme.sorvane");
    await answerDialog(page, "Remplacer");
    assert.equal(await reportName(page), "somme.sorvane");
    await openFile(page, "le_mien.sorvane", "x = 1\n");
    await page.click("#editor .cm-content");
    await page.keyboard.type("# modifié\n");
    assert.equal(await textOf(page, "#file-name"), "le_mien.sorvane");
    assert.equal(await reportName(page), "le_mien.sorvane");
    await context.close();
  });
});

describe("when the browser cannot keep the program", () => {
  const noteShown = (page) => page.$eval("#keeping-note", (note) => !note.hidden);

  test("a save refused for lack of room keeps the last good copy and says so, with Enregistrer", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "gardé = 1\n");
    assert.equal(await noteShown(page), false);
    // The storage is full from now on.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException("plein", "QuotaExceededError"); };
    });
    await page.click("#editor .cm-content");
    await page.keyboard.type("perdu = 2\n");
    assert.equal(await noteShown(page), true);
    assert.match(await textOf(page, "#keeping-text"), /n'a plus de place/);
    assert.equal(await textOf(page, "#keeping-save"), "💾 Enregistrer");
    await page.click("#keeping-save");
    assert.match(await dialogQuestion(page), /téléchargé dans un fichier/);
    await answerDialog(page, "Annuler");
    // The storage works again after a reload: the last good copy comes back.
    await reloadKept(page);
    await waitForPrompt(page);
    assert.equal(await editorText(page), "gardé = 1\n");
    assert.equal(await noteShown(page), false);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("the note goes once the storage has room again", async () => {
    const { page, context } = await openPage(browser);
    await page.evaluate(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = () => { throw new DOMException("plein", "QuotaExceededError"); };
    });
    await setEditorText(page, "a = 1\n");
    assert.equal(await noteShown(page), true);
    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    await page.click("#editor .cm-content");
    await page.keyboard.type("b = 2\n");
    assert.equal(await noteShown(page), false);
    await context.close();
  });

  test("storage that is disabled is said once, when the page opens", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.evaluateOnNewDocument(() => {
      const refuse = () => { throw new DOMException("refusé", "SecurityError"); };
      Storage.prototype.setItem = refuse;
      Storage.prototype.getItem = refuse;
      Storage.prototype.removeItem = refuse;
    });
    await reloadKept(page);
    await waitForPrompt(page);
    assert.equal(await noteShown(page), true);
    assert.match(await textOf(page, "#keeping-text"), /ne garde rien/);
    // Said once: typing, loading an example or a file adds nothing to it.
    await page.evaluate(() => {
      window.noteChanges = 0;
      new MutationObserver((changes) => { window.noteChanges += changes.length; })
        .observe(document.getElementById("keeping-note"), { subtree: true, childList: true, characterData: true,
          attributes: true });
    });
    await page.click("#editor .cm-content");
    await page.keyboard.type("x = 1\n");
    await page.select("#examples", "conditions.sorvane");
    await answerDialog(page, "Remplacer");
    assert.equal(await page.evaluate(() => window.noteChanges), 0);
    assert.equal(await noteShown(page), true);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
