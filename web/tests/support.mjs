// What the browser tests share: Debian's Chromium driven headless by
// playwright-core, the built page opened from disk, and helpers that type
// into the session and run programs the way a person does.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
// SORVANE_PAGE names another build of the page, one broken on purpose, say.
export const pageFile = resolve(process.env.SORVANE_PAGE ?? join(repository, "dist", "web", "index.html"));
export const pageUrl = pathToFileURL(pageFile).href;
export const prompt = "🇫🇷 >> ";

const browserArgs = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

// Playwright gives every launch a fresh profile of its own.
export async function launchBrowser() {
  if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: run scripts/web.sh first`);
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args: browserArgs });
}

// Opens the page in a context of its own, and records what would show a
// fault: script errors, and any request for something not in the page.
export async function openPage(browser, { url = pageUrl, contextOptions = {} } = {}) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, ...contextOptions });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("request", (request) => {
    const target = request.url();
    if (target !== url && !target.startsWith("blob:") && !target.startsWith("data:")) {
      problems.push(`request for ${target}`);
    }
  });
  const opened = Date.now();
  await page.goto(url);
  await waitForPrompt(page);
  return { page, context, problems, openToPrompt: Date.now() - opened };
}

// Everything the session wrote, without the lines typed into it.
export function sessionOutput(page) {
  return page.$$eval("#transcript .out", (blocks) => blocks.map((block) => block.textContent).join(""));
}

export function sessionTranscript(page) {
  return page.locator("#transcript").textContent();
}

// Waits until the session has answered and is ready for the next line.
export async function waitForPrompt(page) {
  await page.waitForFunction(() => {
    const terminal = document.getElementById("terminal");
    const line = document.getElementById("line");
    const ended = !document.getElementById("session-restart").hidden;
    return !terminal.classList.contains("busy") && (ended || !line.readOnly) &&
      document.getElementById("transcript").textContent !== "";
  });
}

export async function typeLine(page, line) {
  const input = page.locator("#line");
  await input.fill(line);
  await input.press("Enter");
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
  const input = page.locator("#line");
  await input.fill(line);
  await input.press("Enter");
  await page.waitForFunction(() => !document.getElementById("session-stop").disabled);
}

export function reportText(page) {
  return page.$$eval("#report .out", (blocks) => blocks.map((block) => block.textContent).join(""));
}

export async function runProgram(page) {
  await page.locator("#run").click();
  await page.waitForFunction(() => !document.getElementById("run").disabled);
  return reportText(page);
}

// Opens a file in the editor through the page's own file picker.
export async function openFile(page, name, contents) {
  await page.locator("#file").setInputFiles({ name, mimeType: "text/plain", buffer: Buffer.from(contents) });
  await page.waitForFunction((expected) => document.getElementById("file-name").textContent === expected, name);
}

// The date, time and duration of a report, masked by the golden runner's own
// rule, so that a duration of the wrong form still fails.
export function masked(text) {
  return execFileSync("python3", ["-c",
    "import sys; sys.path.insert(0, sys.argv[1]); from run_golden import mask; " +
    "sys.stdout.buffer.write(mask(sys.stdin.buffer.read()))", join(repository, "tests", "golden")],
  { input: Buffer.from(text, "utf8") }).toString("utf8");
}
