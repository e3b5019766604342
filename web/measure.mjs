// Measures the built page against the native program, for the record (not a
// test): the page's size, the time from opening it to the first prompt, the
// time to answer the 1st and the 300th line of a session, the time from
// Arrêter to the prompt when a loop runs after those 300 lines, and from
// Arrêter to the report of an endless program, and the sum benchmark
// (bench/programs/sum.sorvane) run in the page and natively.
//   node measure.mjs [--loads N] [--turns N] [--rounds N] [--stops N]
// SORVANE_BROWSER=firefox measures in Firefox ESR.
// Needs dist/web/index.html (scripts/web.sh) and build/sorvane.
import { execFileSync } from "node:child_process";
import { readFileSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { parseArgs } from "node:util";
import {
  answerTimes, browserName, launchBrowser, median, openFile, openPage, pageFile, pause, repository, runProgram,
  setEditorText, startRunaway, typeLine,
} from "./tests/support.mjs";

const { values } = parseArgs({
  options: { loads: { type: "string", default: "7" }, turns: { type: "string", default: "10000000" },
    rounds: { type: "string", default: "5" }, stops: { type: "string", default: "5" } },
});

// The report's evaluation time, in seconds.
function evaluationSeconds(report) {
  const text = report.match(/Temps d'exécution: (\S+)\n/)[1];
  let seconds = 0;
  for (const [, number, unit] of text.matchAll(/([\d.]+)(h|ms|µs|ns|m|s)/g)) {
    seconds += Number(number) * { h: 3600, m: 60, s: 1, ms: 1e-3, µs: 1e-6, ns: 1e-9 }[unit];
  }
  return seconds;
}

const size = statSync(pageFile).size;
const gzipped = gzipSync(readFileSync(pageFile)).length;
console.log(`browser: ${browserName}`);
console.log(`page: ${pageFile}: ${size} bytes (${gzipped} gzipped)`);

const browser = await launchBrowser();
const loads = [];
for (let i = 0; i < Number(values.loads); i++) {
  const { page, context } = await openPage(browser);
  // From the start of navigation, as the browser counts it, to the prompt.
  loads.push(await page.evaluate(() => performance.now()));
  await context.close();
}
console.log(`open to first prompt: median ${median(loads).toFixed(0)} ms of ${loads.length} loads ` +
  `(${loads.map((ms) => ms.toFixed(0)).join(", ")})`);

{
  const { page, context } = await openPage(browser);
  await typeLine(page, "x = 0");
  const times = await answerTimes(page, Array.from({ length: 300 }, () => "x = x + 1"));
  const window = (from) => median(times.slice(from, from + 10)).toFixed(1);
  console.log(`answer to a session line: line 1 ${times[0].toFixed(1)} ms, line 300 ${times[299].toFixed(1)} ms; ` +
    `medians of lines 1-10 ${window(0)} ms, 146-155 ${window(145)} ms, 291-300 ${window(290)} ms`);
  // A loop after those lines, stopped after a second: from the click to the
  // prompt back, measured inside the page.
  const stops = [];
  for (let round = 0; round < Number(values.stops); round++) {
    await startRunaway(page, "BOUCLE i DE 1 A 1000000000000 y = i FIN");
    await pause(1000);
    stops.push(await page.evaluate(() => {
      const input = document.getElementById("line");
      const transcript = document.getElementById("transcript");
      const back = new Promise((done) => {
        const watcher = new MutationObserver(() => {
          if (input.readOnly) return;
          watcher.disconnect();
          done();
        });
        watcher.observe(transcript, { childList: true, subtree: true });
      });
      const started = performance.now();
      document.getElementById("session-stop").click();
      return back.then(() => performance.now() - started);
    }));
  }
  console.log(`Arrêter to the prompt, a loop after 300 lines: median ${median(stops).toFixed(1)} ms of ` +
    `${stops.length} (${stops.map((ms) => ms.toFixed(1)).join(", ")})`);
  await context.close();
}

{
  const { page, context } = await openPage(browser);
  await setEditorText(page, "depart = 7\nBOUCLE i DE 1 A 1000000000000\nx = i\nFIN\n");
  const stops = [];
  for (let round = 0; round < Number(values.stops); round++) {
    await page.click("#run");
    await page.waitForFunction(() => !document.getElementById("program-stop").disabled, { polling: 20 });
    await pause(1000);
    stops.push(await page.evaluate(() => {
      const run = document.getElementById("run");
      const back = new Promise((done) => {
        const watcher = new MutationObserver(() => {
          if (run.disabled) return;
          watcher.disconnect();
          done();
        });
        watcher.observe(run, { attributes: true });
      });
      const started = performance.now();
      document.getElementById("program-stop").click();
      return back.then(() => performance.now() - started);
    }));
  }
  console.log(`Arrêter to the report of an endless program: median ${median(stops).toFixed(1)} ms of ` +
    `${stops.length} (${stops.map((ms) => ms.toFixed(1)).join(", ")})`);
  await context.close();
}

const turns = Number(values.turns);
const source = readFileSync(join(repository, "bench", "programs", "sum.sorvane"), "utf8").replace("@TURNS@", turns);
const expected = (turns * (turns + 1)) / 2;
const { page, context } = await openPage(browser);
await openFile(page, "sum.sorvane", source);
const inPage = [];
const native = [];
const sumFile = join(repository, "build-web", "sum.sorvane");
execFileSync("bash", ["-c", `mkdir -p "$(dirname "$1")" && cat > "$1"`, "_", sumFile], { input: source });
for (let round = 0; round < Number(values.rounds); round++) {
  const report = await runProgram(page);
  if (!report.includes(`📊 ${expected}\n`)) throw new Error(`unexpected page report:\n${report}`);
  inPage.push(evaluationSeconds(report));
  const nativeReport = execFileSync(join(repository, "build", "sorvane"), [sumFile]).toString("utf8");
  native.push(evaluationSeconds(nativeReport));
}
await context.close();
await browser.close();
const pageSeconds = median(inPage);
const nativeSeconds = median(native);
console.log(`sum of ${turns} turns, median of ${inPage.length} rounds: page ${pageSeconds.toFixed(3)} s ` +
  `(${(pageSeconds * 1e9 / turns).toFixed(1)} ns/turn), native ${nativeSeconds.toFixed(3)} s ` +
  `(${(nativeSeconds * 1e9 / turns).toFixed(1)} ns/turn): the page takes ${(pageSeconds / nativeSeconds).toFixed(2)}x`);
