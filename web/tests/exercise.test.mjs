// An exercise in the page: opened from the examples, a file or a link, it
// shows its title and statement and leaves the editor to the learner's
// program; « Vérifier ma réponse » marks each case as the console's
// --corriger does, with the first failed case's trace one click away; the
// work on each exercise is kept apart; « Rendre mon travail » downloads the
// program with the learner's name, which the console's --corriger grades
// as the program alone; « Page avec … » downloads the page in one file with
// the program or the exercise inside. Expected values are worked out by hand from the
// exercises' statements.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import {
  answerDialog, chooseFile, dialogQuestion, editorText, fill, launchBrowser, openFile, openPage, pageUrl, reloadKept, repository,
  setEditorText, textOf, waitForDownload,
} from "./support.mjs";

const native = process.env.SORVANE_NATIVE ?? join(repository, "build", "sorvane");
const exercises = join(repository, "examples", "exercices");
const exerciseText = (name) => readFileSync(join(exercises, name), "utf8");
const solution = (name) => readFileSync(join(exercises, "corriges", name), "utf8");
const linkFor = (text) => `${pageUrl}#programme=${Buffer.from(text, "utf8").toString("base64url")}`;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const exerciseShown = (page) => page.$eval("#exercise", (section) => !section.hidden);

async function waitForExercise(page, title) {
  await page.waitForFunction((wanted) => !document.getElementById("exercise").hidden &&
    document.getElementById("exercise-title").textContent === `🎯 ${wanted}`, { polling: 20, timeout: 10_000 }, title);
}

// Clicks « Vérifier ma réponse » and waits for its summary.
async function check(page) {
  await page.click("#exercise-check");
  await page.waitForSelector("#exercise-results .exercise-summary", { timeout: 30_000 });
  return page.$eval("#exercise-results", (results) => ({
    summary: results.querySelector(".exercise-summary").textContent,
    cases: [...results.querySelectorAll(".exercise-cases > li")].map((item) => ({
      title: item.querySelector(".case-title").textContent,
      details: Object.fromEntries([...item.querySelectorAll("dt")].map((term) =>
        [term.textContent, term.nextElementSibling.textContent])),
    })),
    notes: [...results.querySelectorAll(".exercise-notes li")].map((note) => note.textContent),
    traceButton: results.querySelector("#exercise-trace")?.textContent ?? null,
  }));
}

describe("opening an exercise", () => {
  test("the examples list offers the exercises in their own group, and one opens with its statement over an empty editor", async () => {
    const { page, context, problems } = await openPage(browser);
    const offered = await page.$$eval("#examples optgroup[label='Exercices'] option", (options) =>
      options.map((option) => option.value));
    assert.ok(offered.includes("exercices/somme.sorvane"));
    assert.ok(offered.includes("exercices/syracuse.sorvane"));
    assert.ok(!offered.some((name) => name.includes("corriges")));
    assert.equal(await exerciseShown(page), false);

    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    const statement = await page.$$eval("#exercise-statement p", (lines) => lines.map((line) => line.textContent));
    assert.deepEqual(statement, [
      "Calculez dans la variable somme la somme 1 + 2 + 3 + ... + n.",
      "Le nombre n est donné : ne lui donnez pas de valeur.",
      "Pour n = 0, il n'y a rien à ajouter : la somme vaut 0.",
    ]);
    assert.equal(await editorText(page), "");
    assert.equal(await textOf(page, "#exercise-check"), "🎯 Vérifier ma réponse");

    // A plain example leaves the exercise.
    await page.select("#examples", "factorielle.sorvane");
    await page.waitForFunction(() => document.getElementById("exercise").hidden, { polling: 20, timeout: 10_000 });
    assert.equal(await editorText(page), readFileSync(join(repository, "examples", "factorielle.sorvane"), "utf8"));
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("from a file and from a link; a level-2 exercise starts its program with its level line", async () => {
    const { page, context, problems } = await openPage(browser);
    await chooseFile(page, "syracuse.sorvane", exerciseText("syracuse.sorvane"));
    await waitForExercise(page, "La suite de Syracuse");
    // The program is the learner's answer, named after the exercise.
    assert.equal(await textOf(page, "#file-name"), "syracuse-reponse.sorvane");
    await page.waitForFunction(() => document.getElementById("level").value === "2", { polling: 20, timeout: 5000 });
    assert.equal(await editorText(page), "# niveau 2\n");
    await context.close();

    const linked = await openPage(browser, { url: linkFor(exerciseText("factorielle.sorvane")) });
    await waitForExercise(linked.page, "Factorielle");
    assert.equal(await editorText(linked.page), "");
    assert.equal(await textOf(linked.page, "#program-status"), "Exercice ouvert depuis le lien.");
    await linked.context.close();
    assert.deepEqual([...problems, ...linked.problems], []);
  });

  test("a text whose block is no usable exercise opens as a plain program, and says why", async () => {
    const { page, context } = await openPage(browser);
    const text = "# EXERCICE : sans cas\n# DONNÉES : n\nx = n\n";
    await openFile(page, "rate.sorvane", text);
    await page.waitForFunction(() => document.getElementById("program-status").textContent !== "",
      { polling: 20, timeout: 10_000 });
    assert.equal(await exerciseShown(page), false);
    assert.equal(await editorText(page), text);
    assert.match(await textOf(page, "#program-status"), /n'est pas un exercice utilisable \(ligne \d+ : aucun CAS/);
    await context.close();
  });
});

describe("Vérifier ma réponse", () => {
  test("the solution passes every case", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    await setEditorText(page, solution("somme.sorvane"));
    const result = await check(page);
    assert.equal(result.summary, "4 cas sur 4 réussis");
    assert.deepEqual(result.cases.map((c) => c.title),
      ["✅ Cas 1 : n = 0", "✅ Cas 2 : n = 1", "✅ Cas 3 : n = 10", "✅ Cas 4 : n = 100"]);
    assert.deepEqual(result.cases[2].details, { attendu: "somme = 55", obtenu: "somme = 55" });
    assert.equal(result.traceButton, null);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a wrong program fails the cases it gets wrong, with what it gave, and the first one's trace is one click away", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    // 1 + ... + n taken as n + n: right for 0 only; n = 1 gives 2.
    await setEditorText(page, "somme = n + n\nn = 3\n");
    const result = await check(page);
    assert.equal(result.summary, "1 cas sur 4 réussi");
    assert.deepEqual(result.cases.map((c) => c.title.slice(0, 1)), ["✅", "❌", "❌", "❌"]);
    assert.deepEqual(result.cases[1].details, { attendu: "somme = 1", obtenu: "somme = 2" });
    assert.deepEqual(result.cases[3].details, { attendu: "somme = 5050", obtenu: "somme = 200" });
    // n is read before line 2 changes it: the case's value was used, so
    // nothing is said of an overwritten given.
    assert.deepEqual(result.notes, []);
    assert.equal(result.traceButton, "🔎 Tableau de suivi du cas 2");

    assert.equal(await page.$eval("#trace-view", (view) => view.hidden), true);
    await page.click("#exercise-trace");
    await page.waitForSelector("#trace-view:not([hidden])", { timeout: 5000 });
    // Case 2, n = 1: line 1 makes somme 2, line 2 makes n 3.
    const rows = await page.$$eval("#trace-table tbody tr", (lines) =>
      lines.map((line) => [...line.children].map((cell) => cell.firstChild?.textContent ?? "")));
    const columns = await page.$$eval("#trace-table thead th", (cells) => cells.map((cell) => cell.textContent));
    assert.deepEqual(columns.slice(0, 2), ["Étape", "Ligne"]);
    const value = (row, name) => rows[row][columns.indexOf(name)];
    assert.equal(rows.length, 2);
    assert.deepEqual([rows[0][1], value(0, "somme"), rows[1][1], value(1, "somme"), value(1, "n")], ["1", "2", "2", "2", "3"]);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a program that gives a given a value before reading it is told so, with the line", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    // n = 3 throws each case's n away: somme is 3 whatever the case.
    await setEditorText(page, "n = 3\nsomme = n\n");
    const result = await check(page);
    assert.equal(result.summary, "0 cas sur 4 réussi");
    assert.deepEqual(result.notes,
      ["⚠️ Ligne 1 : le programme écrase la donnée « n », que chaque cas lui donne avant qu'il commence"]);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a program that never ends is stopped on each case, and its trace is cut", async () => {
    const { page, context } = await openPage(browser);
    await page.select("#examples", "exercices/parite.sorvane");
    await page.waitForFunction(() => !document.getElementById("exercise").hidden, { polling: 20, timeout: 10_000 });
    await setEditorText(page, "BOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
    const result = await check(page);
    assert.match(result.summary, /^0 cas sur \d+ réussi$/);
    for (const c of result.cases) {
      assert.equal(c.details.obtenu, "trop long : une boucle qui ne finit pas ? (arrêté après 2 s)");
    }
    await page.click("#exercise-trace");
    await page.waitForSelector("#trace-view:not([hidden])", { timeout: 5000 });
    assert.equal(await page.$$eval("#trace-table tbody tr", (lines) => lines.length), 20);
    assert.match(await textOf(page, "#trace-note"), /Le programme continue après ces 20 pas\.$/);
    await context.close();
  });

  test("at level 2, AFFICHER's lines are compared, and a missing one is shown", async () => {
    const { page, context } = await openPage(browser);
    await page.select("#examples", "exercices/syracuse.sorvane");
    await waitForExercise(page, "La suite de Syracuse");
    await setEditorText(page, solution("syracuse.sorvane"));
    assert.equal((await check(page)).summary, "3 cas sur 3 réussis");
    // Without the last AFFICHER, only n is written: for n = 1 that is all there is.
    const text = solution("syracuse.sorvane");
    const cut = text.slice(0, text.lastIndexOf("AFFICHER x")) + "FIN\n";
    await setEditorText(page, cut);
    const result = await check(page);
    assert.equal(result.summary, "1 cas sur 3 réussi");
    assert.equal(result.cases[1].title, "✅ Cas 2 : n = 1");
    assert.equal(result.cases[0].details["affichage obtenu"], "6");
    assert.equal(result.cases[0].details["affichage attendu"], "6\n3\n10\n5\n16\n8\n4\n2\n1");
    await context.close();
  });
});

describe("the learner's work", () => {
  test("is kept apart for each exercise and comes back when the exercise opens again, or the page", async () => {
    const { page, context } = await openPage(browser);
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    await setEditorText(page, "somme = 1\n");
    await page.select("#examples", "exercices/factorielle.sorvane");
    await waitForExercise(page, "Factorielle");
    assert.equal(await editorText(page), "");
    await setEditorText(page, "fact = n\n");
    await page.select("#examples", "somme.sorvane");
    await page.waitForFunction(() => document.getElementById("exercise").hidden, { polling: 20, timeout: 10_000 });
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    assert.equal(await editorText(page), "somme = 1\n");
    await reloadKept(page);
    await waitForExercise(page, "Somme des entiers de 1 à n");
    assert.equal(await editorText(page), "somme = 1\n");
    await page.select("#examples", "exercices/factorielle.sorvane");
    await waitForExercise(page, "Factorielle");
    assert.equal(await editorText(page), "fact = n\n");
    await context.close();
  });

  test("Rendre mon travail asks the name once and downloads the program with it, which --corriger grades", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "exercices/somme.sorvane");
    await waitForExercise(page, "Somme des entiers de 1 à n");
    await setEditorText(page, solution("somme.sorvane"));
    await page.click("#exercise-hand-in");
    await page.waitForSelector("dialog[open] input", { timeout: 5000 });
    await fill(page, "dialog[open] input", "Léa");
    await answerDialog(page, "📤 Rendre");
    const handed = await waitForDownload(browser, "somme-Léa.sorvane");
    assert.equal(handed, `# Élève : Léa\n${solution("somme.sorvane")}`);

    const folder = mkdtempSync(join(tmpdir(), "sorvane-copies-"));
    writeFileSync(join(folder, "somme.sorvane"), exerciseText("somme.sorvane"));
    writeFileSync(join(folder, "somme-Léa.sorvane"), handed);
    const graded = execFileSync(native, ["--corriger", join(folder, "somme.sorvane"), join(folder, "somme-Léa.sorvane")])
      .toString("utf8");
    assert.match(graded, /4 cas sur 4 réussis\n$/);

    // At level 2 the name comes after the level line; it is not asked again.
    await page.select("#examples", "exercices/syracuse.sorvane");
    await waitForExercise(page, "La suite de Syracuse");
    await setEditorText(page, solution("syracuse.sorvane"));
    await page.click("#exercise-hand-in");
    const second = await waitForDownload(browser, "syracuse-Léa.sorvane");
    const [levelLine, ...rest] = solution("syracuse.sorvane").split("\n");
    assert.equal(levelLine, "# niveau 2");
    assert.equal(second, `# niveau 2\n# Élève : Léa\n${rest.join("\n")}`);
    writeFileSync(join(folder, "syracuse.sorvane"), exerciseText("syracuse.sorvane"));
    writeFileSync(join(folder, "syracuse-Léa.sorvane"), second);
    const gradedTwo = execFileSync(native,
      ["--corriger", join(folder, "syracuse.sorvane"), join(folder, "syracuse-Léa.sorvane")]).toString("utf8");
    assert.match(gradedTwo, /3 cas sur 3 réussis\n$/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe("a page that travels", () => {
  test("Page avec ce programme downloads the page with the program, which opens with it, once", async () => {
    const { page, context, problems } = await openPage(browser);
    await setEditorText(page, "x = 41\ny = x + 1\n");
    assert.equal(await textOf(page, "#page-copy"), "📦 Page avec ce programme");
    await page.click("#page-copy");
    const copy = await waitForDownload(browser, "programme-page.html");
    assert.match(copy, /^<!doctype html>\n<html lang="fr">/);
    await context.close();

    const opened = await openPage(browser, { url: pathToFileURL(join(browser.downloads, "programme-page.html")).href });
    await opened.page.waitForFunction(() => document.getElementById("program-status").textContent !== "",
      { polling: 20, timeout: 10_000 });
    assert.equal(await editorText(opened.page), "x = 41\ny = x + 1\n");
    assert.equal(await textOf(opened.page, "#program-status"), "Programme ouvert depuis la page.");
    // Opened again, the copy gives back the work done since, not its program.
    await setEditorText(opened.page, "z = 3\n");
    await reloadKept(opened.page);
    await opened.page.waitForFunction(() => document.querySelector("#editor .cm-line")?.textContent === "z = 3",
      { polling: 20, timeout: 10_000 });
    assert.equal(await editorText(opened.page), "z = 3\n");

    // From a file, « Lien » says where its link works, and offers the page.
    await opened.page.click("#share");
    assert.match(await dialogQuestion(opened.page), /ne marche que sur cet ordinateur/);
    const labels = await opened.page.$$eval("dialog[open] button", (buttons) => buttons.map((b) => b.textContent));
    assert.ok(labels.includes("📦 Page avec ce programme"));
    await answerDialog(opened.page, "Fermer");
    await opened.context.close();
    assert.deepEqual([...problems, ...opened.problems], []);
  });

  test("Page avec cet exercice downloads the page with the exercise, which opens on it", async () => {
    const { page, context, problems } = await openPage(browser);
    await page.select("#examples", "exercices/maximum.sorvane");
    await waitForExercise(page, "Le plus grand de trois nombres");
    assert.equal(await textOf(page, "#page-copy"), "📦 Page avec cet exercice");
    await page.click("#page-copy");
    await waitForDownload(browser, "maximum-page.html");
    await context.close();

    const opened = await openPage(browser, { url: pathToFileURL(join(browser.downloads, "maximum-page.html")).href });
    await waitForExercise(opened.page, "Le plus grand de trois nombres");
    assert.equal(await editorText(opened.page), "");
    assert.equal(await textOf(opened.page, "#program-status"), "Exercice ouvert depuis la page.");
    await setEditorText(opened.page, solution("maximum.sorvane"));
    assert.match((await check(opened.page)).summary, /^(\d+) cas sur \1 réussis$/);
    await opened.context.close();
    assert.deepEqual([...problems, ...opened.problems], []);
  });
});
