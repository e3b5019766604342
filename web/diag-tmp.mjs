import { answerTimes, launchBrowser, median, openPage, typeLine } from "./tests/support.mjs";
const browser = await launchBrowser();
for (let r = 0; r < 2; r++) {
  const { page, context } = await openPage(browser);
  await typeLine(page, "x = 0");
  const times = await answerTimes(page, Array.from({ length: 600 }, () => "x = x + 1"));
  const m = [];
  for (let i = 0; i < 600; i += 30) m.push(median(times.slice(i, i + 30)).toFixed(1));
  console.log(m.join(" "));
  await context.close();
}
await browser.close();
