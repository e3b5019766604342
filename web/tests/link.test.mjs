// "🔗 Lien": a link to the page with the program in its fragment, as
// base64url of its UTF-8 text without padding. Opening one loads the program,
// from disk as from a static server, sending nothing; it asks first when
// different edits are kept.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import {
  answerDialog, dialogQuestion, editorText, launchBrowser, openPage, pageFile, pageUrl, setEditorText, textOf,
} from "./support.mjs";

// Accents, an emoji, and lengths that need padding in plain base64.
const programs = ["x = 1\n", "# élève 🇫🇷\nnombre = 6 * 7\nnombre\n", "é", "ab"];
const linkFor = (url, text) => `${url}#programme=${Buffer.from(text, "utf8").toString("base64url")}`;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test("Lien gives the page's address with the program's UTF-8 text in base64url, without padding", async () => {
  const { page, context, problems } = await openPage(browser);
  for (const program of programs) {
    await setEditorText(page, program);
    await page.click("#share");
    await page.waitForSelector("dialog[open] input");
    const link = await page.$eval("dialog[open] input", (input) => input.value);
    assert.equal(link, linkFor(pageUrl, program));
    assert.match(link, /#programme=[A-Za-z0-9_-]*$/);
    await answerDialog(page, "Fermer");
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test("a link opened from disk loads its program, and leaves the address", async () => {
  const program = programs[1];
  const { page, context, problems } = await openPage(browser, { url: linkFor(pageUrl, program) });
  assert.equal(await editorText(page), program);
  assert.equal(await textOf(page, "#file-name"), "programme.sorvane");
  assert.equal(await page.evaluate(() => window.location.hash), "");
  assert.deepEqual(problems, []);
  await context.close();
});

test("a link served by a static server loads its program, and nothing else is asked of the server", async () => {
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    if (request.url !== "/") return response.writeHead(404).end();
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(readFileSync(pageFile));
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const { page, context, problems } = await openPage(browser, { url: linkFor(url, programs[0]) });
    assert.equal(await editorText(page), programs[0]);
    assert.deepEqual(problems, []);
    assert.deepEqual(asked, ["/"]);
    await context.close();
  } finally {
    server.close();
  }
});

test("a link over different kept edits asks first; the same text asks nothing", async () => {
  const { page, context } = await openPage(browser);
  await setEditorText(page, "mes_modifications = 1\n");
  const second = await context.newPage();
  await second.goto(linkFor(pageUrl, "du_lien = 2\n"));
  assert.match(await dialogQuestion(second), /Ce lien apporte un autre programme/);
  await answerDialog(second, "Annuler");
  assert.equal(await editorText(second), "mes_modifications = 1\n");

  // Within the open page, as when a link is pasted into its address bar.
  await second.evaluate(() => { window.location.hash = "programme=ZHVfbGllbiA9IDIK"; });
  await answerDialog(second, "Remplacer");
  assert.equal(await editorText(second), "du_lien = 2\n");

  const third = await context.newPage();
  await third.goto(linkFor(pageUrl, "du_lien = 2\n"));
  await third.waitForFunction(() => document.querySelector(".cm-content")?.textContent === "du_lien = 2");
  assert.equal(await third.$("dialog[open]"), null);
  await context.close();
});

test("a link whose program cannot be read says so and changes nothing", async () => {
  for (const fragment of ["programme=!!!", "programme=_w"]) {
    const { page, context, problems } = await openPage(browser, { url: `${pageUrl}#${fragment}` });
    assert.match(await textOf(page, "#program-status"), /ne contient pas de programme lisible/);
    assert.equal(await textOf(page, "#file-name"), "somme.sorvane");
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// Browsers refuse addresses past about 32 KB: a program whose link would be
// longer is offered as a file instead. Base64 takes 4 characters for 3 bytes:
// 30000 bytes make 40000, 20000 bytes about 26667, plus the page's address.
test("a program too long for a link is offered as a file instead", async () => {
  const { page, context, problems } = await openPage(browser);
  const line = "x = 123456789\n";  // 14 bytes
  await setEditorText(page, line.repeat(Math.ceil(20_000 / line.length)));
  await page.click("#share");
  await page.waitForSelector("dialog[open] input");
  const link = await page.$eval("dialog[open] input", (input) => input.value);
  assert.ok(link.length > 26_000 && link.length < 32 * 1024, `${link.length}`);
  await answerDialog(page, "Fermer");

  await setEditorText(page, line.repeat(Math.ceil(30_000 / line.length)));
  await page.click("#share");
  assert.match(await dialogQuestion(page), /trop long pour un lien/);
  assert.equal(await page.$("dialog[open] input"), null, "no link is offered");
  // Its button goes straight to the save, whose first time asks the file's name.
  await page.$$eval("dialog[open] button", (buttons) =>
    buttons.find((button) => button.textContent.trim() === "💾 Enregistrer").click());
  await page.waitForFunction(() => document.querySelector("dialog[open] p")?.textContent.includes("téléchargé"),
    { polling: 20, timeout: 5000 });
  await answerDialog(page, "Annuler");
  assert.deepEqual(problems, []);
  await context.close();
});
