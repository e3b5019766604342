// Lighthouse's desktop scores for the built page, for the record (not a
// test): the page served from a static server on this machine, audited in
// Debian's Chromium.
//   node lighthouse.mjs [--runs N]
// Also lists the audits short of full marks in the last run.
// Needs dist/web/index.html (scripts/web.sh).
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { parseArgs } from "node:util";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import { pageFile } from "./tests/support.mjs";

const { values } = parseArgs({ options: { runs: { type: "string", default: "3" } } });
const median = (numbers) => [...numbers].sort((a, b) => a - b)[Math.floor(numbers.length / 2)];

const server = createServer((request, response) => {
  if (request.url !== "/") return response.writeHead(404).end();
  response.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(readFileSync(pageFile));
});
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
const url = `http://127.0.0.1:${server.address().port}/`;

const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
});
const scores = {};
let last = null;
try {
  for (let run = 0; run < Number(values.runs); run++) {
    const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error" }, desktopConfig);
    last = result.lhr;
    for (const category of Object.values(result.lhr.categories)) {
      (scores[category.title] ??= []).push(Math.round(category.score * 100));
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
for (const [title, runs] of Object.entries(scores)) {
  console.log(`${title}: ${median(runs)} (runs: ${runs.join(", ")})`);
}
for (const category of Object.values(last.categories)) {
  for (const { id, weight } of category.auditRefs) {
    const audit = last.audits[id];
    if (weight > 0 && audit.score !== null && audit.score < 1) {
      console.log(`  ${category.title}: ${audit.title} (${audit.displayValue ?? audit.score})`);
    }
  }
}
