// The page against the golden transcripts the native program is held to:
// the same inputs, typed into the session or opened in the editor and run,
// must print the same text, with the report's date, time and duration masked.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { basename, join } from "node:path";
import { launchBrowser, masked, openFile, openPage, repository, runProgram, sessionOutput, typeLine } from "./support.mjs";

const golden = join(repository, "tests", "golden");

// Every session case but session_odd_bytes (bytes that are not UTF-8 cannot
// be typed) and session_long_line (its lines end with a carriage return,
// which an input line cannot hold; the limit itself is tested natively).
const sessionCases = [
  "session_clear", "session_ctrl_z", "session_end_of_input", "session_evaluation", "session_help", "session_quit",
  "session_variables",
];
// Every file run but file_odd_bytes (not UTF-8, so not text an editor holds);
// the startup_ cases are about the command line, which the page does not have.
const fileCases = [
  "example_conditions", "example_factorielle", "example_somme", "example_table_multiplication", "file_accented_name",
  "file_ctrl_z", "file_empty", "file_error", "file_long_name", "file_null_result", "file_report",
  // Level 2's, AFFICHER's lines included; the one with LIRE has a test of its own (level_two.test.mjs).
  "example_niveau2_diviseurs", "example_niveau2_factorielle", "example_niveau2_maximum", "example_niveau2_pgcd",
];

// The stdin variants a person can type: UTF-8, no carriage return.
function typeableInputs(folder) {
  const variants = readdirSync(folder).filter((name) => name === "stdin" || name.startsWith("stdin-"));
  const decoder = new TextDecoder("utf-8", { fatal: true });
  return variants.map((name) => ({ name, text: decoder.decode(readFileSync(join(folder, name))) }))
    .filter(({ text }) => !text.includes("\r"));
}

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

describe("session transcripts", () => {
  for (const name of sessionCases) {
    const folder = join(golden, name);
    const expected = readFileSync(join(folder, "stdout"), "utf8");
    const inputs = typeableInputs(folder);
    if (inputs.length === 0) inputs.push({ name: "no input", text: "" });
    for (const input of inputs) {
      test(`${name} [${input.name}]`, async () => {
        const { page, context, problems } = await openPage(browser);
        const lines = input.text.split("\n");
        if (lines.at(-1) === "") lines.pop();
        for (const line of lines) {
          // After a quit the console reads no further.
          if (!(await page.$eval("#session-restart", (button) => button.hidden))) break;
          await typeLine(page, line);
        }
        assert.equal(await sessionOutput(page), expected);
        assert.deepEqual(problems, []);
        await context.close();
      });
    }
  }
});

describe("file run reports", () => {
  for (const name of fileCases) {
    test(name, async () => {
      const folder = join(golden, name);
      const path = readFileSync(join(folder, "args"), "utf8").split("\n")[0].replace("{source_dir}", repository);
      const source = readFileSync(path.startsWith("/") ? path : join(folder, path));
      const { page, context, problems } = await openPage(browser);
      await openFile(page, basename(path), source);
      assert.equal(masked(await runProgram(page)), readFileSync(join(folder, "stdout"), "utf8"));
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
