// What the browser tests share: a Debian browser driven headless by
// puppeteer-core (Chromium over its DevTools protocol, Firefox ESR over
// WebDriver BiDi; SORVANE_BROWSER picks one), the built page opened from
// disk, and helpers that type into the session and run programs the way a
// person does.
import puppeteer from "puppeteer-core";
import axe from "axe-core";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
// SORVANE_PAGE names another build of the page, one broken on purpose, say.
export const pageFile = resolve(process.env.SORVANE_PAGE ?? join(repository, "dist", "web", "index.html"));
export const pageUrl = pathToFileURL(pageFile).href;
export const prompt = "🇫🇷 >> ";
export const browserName = process.env.SORVANE_BROWSER ?? "chromium";
export const inFirefox = browserName === "firefox";

const chromiumArgs = [
  "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

// Each launch has a fresh profile of its own, a folder its downloads go to,
// and one for the files the tests open; both go when the browser closes.
// dark: the system's colour setting is dark.
export async function launchBrowser({ dark = false } = {}) {
  if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: run scripts/web.sh first`);
  const folder = mkdtempSync(join(tmpdir(), "sorvane-web-"));
  const downloads = join(folder, "downloads");
  mkdirSync(downloads);
  let browser;
  if (inFirefox) {
    browser = await puppeteer.launch({
      browser: "firefox", executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr", headless: true,
      defaultViewport: null,
      extraPrefsFirefox: {
        "browser.download.dir": downloads, "browser.download.folderList": 2,
        "browser.download.useDownloadDir": true, "browser.download.always_ask_before_handling_new_types": false,
        // 0 dark, 1 light: what a page sees as the system's setting.
        "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1,
        "ui.systemUsesDarkTheme": dark ? 1 : 0,
      },
    });
  } else {
    browser = await puppeteer.launch({
      browser: "chrome", executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", headless: true,
      defaultViewport: null, args: [...chromiumArgs, ...(dark ? ["--force-dark-mode"] : [])],
    });
  }
  browser.downloads = downloads;
  browser.files = mkdtempSync(join(folder, "files-"));
  browser.dark = dark;
  browser.on("disconnected", () => rmSync(folder, { recursive: true, force: true }));
  return browser;
}

// Opens the page in a context of its own, and records what would show a
// fault: script errors, and any request for something not in the page.
export async function openPage(browser, { url = pageUrl, width = 1400, height = 900, timezone, wait = true } = {}) {
  const context = await browser.createBrowserContext(inFirefox ? {} :
    { downloadBehavior: { policy: "allow", downloadPath: browser.downloads } });
  const page = await context.newPage();
  await page.setViewport({ width, height });
  if (timezone) await page.emulateTimezone(timezone);
  if (browser.dark && !inFirefox) await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("request", (request) => {
    const target = request.url();
    if (target.split("#")[0] !== url.split("#")[0] && !target.startsWith("blob:") && !target.startsWith("data:")) {
      problems.push(`request for ${target}`);
    }
  });
  const opened = Date.now();
  await page.goto(url);
  if (wait) await waitForPrompt(page);
  return { page, context, problems, openToPrompt: Date.now() - opened };
}

export const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Reloads a page whose work was just kept. A browser hands a write to local
// storage to its storage service in the background, and a reload at once may
// read the storage before that write arrives: seen in Chromium on a busy
// machine, where the edited program came back as the first example.
export async function reloadKept(page) {
  await pause(500);
  await page.reload();
}

// Presses keys as a person does: "Control+Enter" holds Control while Enter goes down.
export async function press(page, keys) {
  const names = keys.split("+");
  const key = names.pop();
  for (const modifier of names) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of names.reverse()) await page.keyboard.up(modifier);
}

// Puts text into a text field at once, as pasting does: long lines would take
// minutes typed key by key.
export async function fill(page, selector, text) {
  await page.focus(selector);
  await page.$eval(selector, (field, value) => {
    field.value = value;
    field.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

export const textOf = (page, selector) => page.$eval(selector, (element) => element.textContent);
export const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? "");
export const isDisabled = (page, selector) => page.$eval(selector, (element) => element.disabled);

// Shown to a person: rendered, not hidden, with a size.
export function isVisible(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return !element.closest("[hidden]") && getComputedStyle(element).visibility !== "hidden" &&
      box.width > 0 && box.height > 0;
  });
}

// Everything the session wrote, without the lines typed into it.
export function sessionOutput(page) {
  return page.$$eval("#transcript .out", (blocks) => blocks.map((block) => block.textContent).join(""));
}

// The console's text as the page shows it: the hints under lines stand apart.
export function sessionTranscript(page) {
  return page.$eval("#transcript", (transcript) => {
    const copy = transcript.cloneNode(true);
    for (const hint of copy.querySelectorAll(".line-hint")) hint.remove();
    return copy.textContent;
  });
}

// Waits until the session has answered and is ready for the next line.
export async function waitForPrompt(page) {
  await page.waitForFunction(() => {
    const terminal = document.getElementById("terminal");
    const line = document.getElementById("line");
    const ended = !document.getElementById("session-restart").hidden;
    return !terminal.classList.contains("busy") && (ended || !line.readOnly) &&
      document.querySelector("#transcript .out") !== null;
  }, { polling: 20 });
}

export async function typeLine(page, line) {
  await fill(page, "#line", line);
  await page.keyboard.press("Enter");
  await waitForPrompt(page);
}

// The session's output for one typed line: what came after the typing.
export async function answerTo(page, line) {
  const before = (await sessionOutput(page)).length;
  await typeLine(page, line);
  return (await sessionOutput(page)).slice(before);
}

// Starts a line that does not end by itself and waits until it runs.
export async function startRunaway(page, line) {
  await fill(page, "#line", line);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("session-stop").disabled, { polling: 20 });
}

export function reportText(page) {
  return page.$$eval("#report .out", (blocks) => blocks.map((block) => block.textContent).join(""));
}

export async function waitForRunEnd(page) {
  await page.waitForFunction(() => !document.getElementById("run").disabled, { polling: 20 });
}

export async function runProgram(page) {
  await page.click("#run");
  await waitForRunEnd(page);
  return reportText(page);
}

// Replaces the editor's text as a person does: select all, then put the new
// text in at once, as pasting does (the browser's own text insertion).
export async function setEditorText(page, text) {
  await page.click("#editor .cm-content");
  await press(page, "Control+a");
  await page.evaluate((inserted) => document.execCommand("insertText", false, inserted), text);
}

export const editorText = (page) => page.evaluate(() =>
  [...document.querySelectorAll("#editor .cm-line")].map((line) => line.textContent).join("\n"));

// Chooses a file through the page's "Ouvrir…" button and the browser's file
// picker; the file is written to a folder of its own first.
export async function chooseFile(page, name, contents) {
  const folder = mkdtempSync(join(page.browser().files, "open-"));
  const path = join(folder, name);
  writeFileSync(path, contents);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#open")]);
  await chooser.accept([path]);
}

// Opens a file, as above, and waits until the editor holds it.
export async function openFile(page, name, contents) {
  await chooseFile(page, name, contents);
  // Firefox lays out a line of megabytes slowly.
  await page.waitForFunction((expected) => document.getElementById("file-name").textContent === expected,
    { polling: 20, timeout: 120_000 }, name);
}

// The date, time and duration of a report, masked by the golden runner's own
// rule, so that a duration of the wrong form still fails.
export function masked(text) {
  return execFileSync("python3", ["-c",
    "import sys; sys.path.insert(0, sys.argv[1]); from run_golden import mask; " +
    "sys.stdout.buffer.write(mask(sys.stdin.buffer.read()))", join(repository, "tests", "golden")],
  { input: Buffer.from(text, "utf8") }).toString("utf8");
}

// Where tests leave pictures of the page, for a person to look at.
export function screenshotPath(name) {
  const folder = join(repository, "build-web");
  mkdirSync(folder, { recursive: true });
  return join(folder, `${name}-${browserName}.png`);
}

// The question the page asks in a dialog, once it shows.
export async function dialogQuestion(page) {
  await page.waitForSelector("dialog[open]", { timeout: 5000 });
  return page.$eval("dialog[open]", (dialog) => dialog.querySelector("p").textContent);
}

// Answers the open dialog by the button's text, as a person clicks it.
export async function answerDialog(page, label) {
  await page.waitForSelector("dialog[open]", { timeout: 5000 });
  await page.$$eval("dialog[open] button", (buttons, wanted) => {
    const button = buttons.find((candidate) => candidate.textContent.trim() === wanted);
    if (!button) throw new Error(`no button ${wanted} in ${buttons.map((b) => b.textContent).join(", ")}`);
    button.click();
  }, label);
  // The dialog leaves the page in its close handler, after which the page's
  // answer runs at once; a dialog merely shut has not been answered yet.
  await page.waitForFunction(() => !document.querySelector("dialog"), { polling: 20 });
}

// The files the browser has finished downloading, by name, with their text.
// Firefox creates the final name empty at once and writes into a ".part"
// beside it, Chromium writes into a ".crdownload": a name is finished once
// no partial file stands beside it.
const partialSuffixes = [".part", ".crdownload"];

export function downloadedFiles(browser, encoding = "utf8") {
  const names = readdirSync(browser.downloads);
  const partial = (name) => partialSuffixes.some((suffix) => name.endsWith(suffix));
  const unfinished = (name) => partialSuffixes.some((suffix) => names.includes(name + suffix));
  return Object.fromEntries(names
    .filter((name) => !partial(name) && !unfinished(name))
    .map((name) => [name, readFileSync(join(browser.downloads, name), encoding)]));
}

// A download's content once it is finished and has stopped changing between
// two looks (the partial file may appear a moment after the final name).
export async function waitForDownload(browser, name, encoding = "utf8") {
  let previous;
  for (let waited = 0; waited < 10_000; waited += 100) {
    const files = downloadedFiles(browser, encoding);
    if (name in files) {
      const content = files[name];
      const same = previous !== undefined &&
        (typeof content === "string" ? content === previous : content.equals(previous));
      if (same && content.length > 0) return content;
      previous = content;
    } else {
      previous = undefined;
    }
    await pause(100);
  }
  throw new Error(`${name} was not downloaded: ${Object.keys(downloadedFiles(browser)).join(", ")}`);
}

// What axe-core finds wrong in the page as it is now.
export async function axeViolations(page) {
  await page.evaluate(axe.source);
  const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return results.violations.map(({ id, impact, nodes }) =>
    ({ id, impact, nodes: nodes.map((node) => `${node.target.join(" ")}: ${node.failureSummary}`) }));
}

// How long the session takes to answer each line, in milliseconds: from the
// Enter key to the answer laid out with the prompt ready again, the engine's
// time included. Measured inside the page, so that the driver's own delays
// and the wait for the screen's next frame do not count.
export function answerTimes(page, lines) {
  return page.evaluate(async (lines) => {
    const input = document.getElementById("line");
    // The answer and the prompt's return come in one task: the first look
    // after the transcript changes, with the input writable again, is it.
    const transcript = document.getElementById("transcript");
    const terminal = document.getElementById("terminal");
    const ready = () => new Promise((done) => {
      const watcher = new MutationObserver(() => {
        if (input.readOnly) return;
        watcher.disconnect();
        done();
      });
      watcher.observe(transcript, { childList: true, subtree: true });
    });
    const times = [];
    for (const line of lines) {
      input.value = line;
      const answered = ready();
      const started = performance.now();
      input.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
      await answered;
      terminal.getBoundingClientRect();
      times.push(performance.now() - started);
    }
    return times;
  }, lines);
}

export const median = (numbers) => [...numbers].sort((a, b) => a - b)[Math.floor(numbers.length / 2)];
