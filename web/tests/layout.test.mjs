// The page at the sizes it is used at: a projector's 1024×768, a wide
// screen, a phone; the text size; dark mode; and nothing that moves once
// the page has shown.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  focusedId, isVisible, launchBrowser, openPage, pageUrl, reloadKept, runProgram, screenshotPath, typeLine, waitForPrompt,
} from "./support.mjs";

const paneBoxes = (page) => page.evaluate(() =>
  ["session-pane", "program-pane"].map((id) => {
    const { left, top, width } = document.getElementById(id).getBoundingClientRect();
    return { left, top, width };
  }));

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

describe("panes", () => {
  for (const [width, sideBySide] of [[999, false], [1000, true], [1024, true], [1400, true], [375, false]]) {
    test(`at ${width} px wide they are ${sideBySide ? "side by side" : "stacked"}`, async () => {
      const { page, context } = await openPage(browser, { width, height: 768 });
      const [session, program] = await paneBoxes(page);
      if (sideBySide) {
        assert.equal(program.top, session.top);
        assert.ok(program.left >= session.left + session.width, JSON.stringify({ session, program }));
      } else {
        assert.equal(program.left, session.left);
        assert.ok(program.top > session.top);
      }
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
        "the page itself never scrolls sideways");
      await context.close();
    });
  }

  test("at 1024×768 the report shows after Exécuter, and the focus is back on the button", async () => {
    const { page, context } = await openPage(browser, { width: 1024, height: 768 });
    await page.focus("#run");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector("#report .out") !== null, { polling: 20 });
    await page.waitForFunction(() => !document.getElementById("run").disabled, { polling: 20 });
    const { top, bottom } = await page.$eval("#report", (report) => report.getBoundingClientRect().toJSON());
    assert.ok(top >= 0 && top < 768 - 150, `the report's top is in sight (${top})`);
    assert.ok(bottom > top + 150, "and some of its lines");
    assert.equal(await focusedId(page), "run");
    await page.screenshot({ path: screenshotPath("projector") });
    await context.close();
  });
});

describe("phone", () => {
  const phone = { width: 375, height: 740 };

  test("the session is short, wide text scrolls inside its box with arrows, and nothing else is cut off", async () => {
    const { page, context, problems } = await openPage(browser, phone);
    const terminalHeight = await page.$eval("#terminal", (terminal) => terminal.getBoundingClientRect().height);
    assert.ok(terminalHeight <= 0.45 * phone.height, `the session is ${terminalHeight} px high`);
    // The banner is wider than a phone.
    assert.ok(await page.$eval("#terminal", (box) => box.scrollWidth > box.clientWidth));
    assert.equal(await isVisible(page, "#session-pane .more-right"), true);
    assert.equal(await isVisible(page, "#session-pane .more-left"), false);
    await page.$eval("#terminal", (box) => { box.scrollLeft = box.scrollWidth; });
    await page.waitForFunction(() => getComputedStyle(document.querySelector("#session-pane .more-left")).display !== "none");
    assert.equal(await isVisible(page, "#session-pane .more-right"), false);

    await typeLine(page, "VARIABLES");
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.click("#run");
    await page.waitForFunction(() => !document.getElementById("run").disabled, { polling: 20 });
    const reportTop = await page.$eval("#report", (report) => report.getBoundingClientRect().top);
    assert.ok(reportTop >= 0 && reportTop < phone.height - 80, `scrolled to the report (${reportTop})`);
    assert.equal(await isVisible(page, "#program-pane .more-right"), true, "the report's frames go on sideways");

    // Every control and line of text outside the console boxes fits the width.
    const cut = await page.evaluate(() => [...document.querySelectorAll("header *, .toolbar *, .hint, .status")]
      .filter((element) => element.getClientRects().length > 0 && element.getBoundingClientRect().right > window.innerWidth + 0.5)
      .map((element) => element.id || element.className || element.tagName));
    assert.deepEqual(cut, []);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    await page.screenshot({ path: screenshotPath("phone"), fullPage: true });
    assert.deepEqual(problems, []);
    await context.close();
  });
});

test("A− and A+ set the text size, within bounds, and the page keeps it", async () => {
  const { page, context } = await openPage(browser);
  const sizes = () => page.evaluate(() => [document.documentElement, document.getElementById("terminal")]
    .map((element) => parseFloat(getComputedStyle(element).fontSize)));
  const [rootBefore, terminalBefore] = await sizes();
  await page.click("#text-larger");
  await page.click("#text-larger");
  const [rootLarger, terminalLarger] = await sizes();
  assert.ok(rootLarger > rootBefore && terminalLarger > terminalBefore);
  await reloadKept(page);
  await waitForPrompt(page);
  assert.deepEqual(await sizes(), [rootLarger, terminalLarger]);
  for (let i = 0; i < 12; i++) await page.click("#text-smaller").catch(() => {});
  assert.equal(await page.$eval("#text-smaller", (button) => button.disabled), true, "a smallest size");
  assert.ok((await sizes())[0] < rootBefore);
  await context.close();
});

test("nothing moves once the page has shown", async () => {
  const { page, context, problems } = await openPage(browser, { width: 1024, height: 768, wait: false });
  // Where every box is at the first frame, and once the session is ready.
  const boxes = () => page.evaluate(() => [...document.querySelectorAll("header *, .toolbar *, .panel > *")]
    .filter((element) => element.getClientRects().length > 0)
    .map((element, at) => `${element.id || `${element.tagName} ${at}`} ${JSON.stringify(element.getBoundingClientRect())}`));
  await page.waitForFunction(() => document.readyState !== "loading" && document.querySelector(".cm-editor") !== null);
  const first = await boxes();
  await waitForPrompt(page);
  await new Promise((done) => setTimeout(done, 800));
  assert.deepEqual(await boxes(), first);
  // Where the browser measures it, its own count of layout shifts.
  const shift = await page.evaluate(() => new Promise((done) => {
    if (!PerformanceObserver.supportedEntryTypes.includes("layout-shift")) return done(null);
    new PerformanceObserver((list) => done(list.getEntries().reduce((sum, entry) => sum + entry.value, 0)))
      .observe({ type: "layout-shift", buffered: true });
    setTimeout(() => done(0), 500);
  }));
  if (shift !== null) assert.equal(shift, 0);
  assert.deepEqual(problems, []);
  await context.close();
});

describe("dark mode", () => {
  const background = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const light = "rgb(246, 245, 241)";
  const dark = "rgb(26, 28, 32)";

  test("the switch turns a light page dark and back, and the page keeps the choice", async () => {
    const { page, context } = await openPage(browser);
    assert.equal(await background(page), light);
    assert.equal(await page.$eval("#theme", (button) => button.getAttribute("aria-checked")), "false");
    await page.click("#theme");
    assert.equal(await background(page), dark);
    assert.equal(await page.$eval("#theme", (button) => button.getAttribute("aria-checked")), "true");
    await reloadKept(page);
    await waitForPrompt(page);
    assert.equal(await background(page), dark);
    await page.click("#theme");
    assert.equal(await background(page), light);
    await context.close();
  });

  test("follows the system's dark setting, and the switch still turns it light", async () => {
    const darkBrowser = await launchBrowser({ dark: true });
    try {
      const { page, context, problems } = await openPage(darkBrowser, { url: pageUrl });
      assert.equal(await background(page), dark);
      assert.equal(await page.$eval("#theme", (button) => button.getAttribute("aria-checked")), "true");
      await typeLine(page, "VARIABLES");
      await runProgram(page);
      await page.screenshot({ path: screenshotPath("dark") });
      await page.click("#theme");
      assert.equal(await background(page), light);
      assert.deepEqual(problems, []);
      await context.close();
    } finally {
      await darkBrowser.close();
    }
  });
});
