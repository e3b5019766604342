// A long session answers as fast as a new one: the page's work for a line
// does not grow with the lines before it.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { answerTimes, browserName, launchBrowser, median, openPage, prompt, sessionOutput, typeLine } from "./support.mjs";

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Lines 1-20 and 281-300 of one session, by their lower quartile: other
// processes on the machine only ever add time, and one slow line must not
// decide.
async function firstAndLast(page) {
  await typeLine(page, "x = 0");
  // The page's script is compiled and tuned by the browser over its first
  // few lines; those are not the session's length at work.
  await answerTimes(page, Array.from({ length: 10 }, () => "x = x + 0"));
  const times = await answerTimes(page, Array.from({ length: 300 }, () => "x = x + 1"));
  assert.ok((await sessionOutput(page)).endsWith(`📊 x = (x + 1) = 300\n💾 Variables: x=300\n${prompt}`));
  const quartile = (numbers) => [...numbers].sort((a, b) => a - b)[Math.floor(numbers.length / 4)];
  const first = quartile(times.slice(0, 20));
  const last = quartile(times.slice(-20));
  console.log(`${browserName}: answer to line 1 ${times[0].toFixed(1)} ms, line 300 ${times.at(-1).toFixed(1)} ms; ` +
    `lower quartiles of lines 1-20 ${first.toFixed(1)} ms, 281-300 ${last.toFixed(1)} ms; ` +
    `medians ${median(times.slice(0, 20)).toFixed(1)} ms, ${median(times.slice(-20)).toFixed(1)} ms`);
  return { first, last };
}

// Work that grows with the session slows every session it is measured in;
// a busy machine slows some stretches of one. So a few fresh sessions are
// measured, and one within bounds is enough.
test("the 300th line is answered within 1.5 times the first line's time, after a few to warm up", async () => {
  const attempts = [];
  for (let attempt = 0; attempt < 3; ++attempt) {
    const { page, context, problems } = await openPage(browser);
    const { first, last } = await firstAndLast(page);
    assert.deepEqual(problems, []);
    await context.close();
    attempts.push(`lines 281-300 ${last.toFixed(1)} ms, lines 1-20 ${first.toFixed(1)} ms`);
    if (last <= 1.5 * first) return;
  }
  assert.fail(`every session slowed as it grew: ${attempts.join("; ")}`);
});
