// Deep nesting and long chains in the page: the engine's stack is a fixed,
// linked-in size that an optimised build does not check, so these inputs
// must give in the page exactly what they give the native program. The
// inputs are the hostile cases' own, made by tests/hostile/run_hostile.py.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import {
  launchBrowser, masked, openFile, openPage, repository, runProgram, sessionOutput, typeLine,
} from "./support.mjs";

const native = process.env.SORVANE_NATIVE ?? join(repository, "build", "sorvane");
const footerEnd = "╚" + "═".repeat(62) + "╝\n";

// Writes the hostile case's input into folder; returns its path.
function hostileInput(name, folder) {
  const made = execFileSync("python3", ["-c",
    "import json, sys; sys.path.insert(0, sys.argv[1]); import run_hostile; " +
    "args, stdin, expect = run_hostile.CASES[sys.argv[2]](sys.argv[3]); print(json.dumps(args))",
    join(repository, "tests", "hostile"), name, folder]).toString();
  return JSON.parse(made)[0];
}

function nativeOutput(args, input = "") {
  try {
    return execFileSync(native, args, { input, maxBuffer: 1 << 26 }).toString("utf8");
  } catch (failed) {
    // A run whose program failed exits with 1 and still prints its report.
    if (failed.status === 1 && failed.stdout) return failed.stdout.toString("utf8");
    throw failed;
  }
}

let browser;
let folder;
before(async () => {
  browser = await launchBrowser();
  folder = mkdtempSync(join(tmpdir(), "sorvane-web-hostile-"));
});
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

for (const name of ["nested_parentheses", "nested_conditionals", "nested_loops", "operator_chain"]) {
  test(`${name}: the page's report is the native program's`, async () => {
    const path = hostileInput(name, folder);
    const expected = masked(nativeOutput([path]));
    assert.ok(expected.endsWith(footerEnd), "the native run ends with its footer");
    const { page, context, problems } = await openPage(browser);
    await openFile(page, basename(path), readFileSync(path));
    assert.equal(masked(await runProgram(page)), expected);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test("a session line nested as deep as a line can be gives the native program's answer", async () => {
  const depth = 32_000;
  const line = "x = " + "(".repeat(depth) + "1" + ")".repeat(depth);
  const chain = "y = 1" + " + 1".repeat(16_000);
  const expected = nativeOutput([], `${line}\n${chain}\nVARIABLES\n`);
  const { page, context, problems } = await openPage(browser);
  for (const typed of [line, chain, "VARIABLES"]) await typeLine(page, typed);
  assert.equal(await sessionOutput(page), expected);
  assert.deepEqual(problems, []);
  await context.close();
});
