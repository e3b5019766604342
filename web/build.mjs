// Builds the page: node build.mjs ENGINE_JS OUT_DIR
// ENGINE_JS is the engine script Emscripten wrote (the WebAssembly inside it).
// OUT_DIR receives index.html, which holds everything else: the style, the
// page's scripts (a small one in the head, applied before the page is drawn),
// the worker's script and the examples of the repository.
import * as esbuild from "esbuild";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [engineScript, outDir] = process.argv.slice(2);
if (!engineScript || !outDir) {
  console.error("usage: node build.mjs ENGINE_JS OUT_DIR");
  process.exit(2);
}
const target = ["chrome100", "firefox102", "safari15"];

async function bundle(entry, plugins = []) {
  const result = await esbuild.build({
    entryPoints: [join(here, "page", entry)], bundle: true, write: false, format: "iife", minify: true,
    target, plugins, legalComments: "inline", logLevel: "warning",
  });
  return result.outputFiles[0].text;
}

// Modules made at build time, imported as "sorvane:<name>".
function generated(modules) {
  return {
    name: "sorvane-generated",
    setup(build) {
      build.onResolve({ filter: /^sorvane:/ }, (args) => ({ path: args.path, namespace: "sorvane" }));
      build.onLoad({ filter: /.*/, namespace: "sorvane" }, (args) => ({
        contents: `export default ${JSON.stringify(modules[args.path.slice("sorvane:".length)])};`,
        loader: "js",
      }));
    },
  };
}

// Level 1's examples, then level 2's, then the exercises, named with their folder.
const examplesDir = join(here, "..", "examples");
const examplesIn = (folder) => readdirSync(join(examplesDir, folder)).filter((name) => name.endsWith(".sorvane")).sort()
  .map((name) => ({ name: folder ? `${folder}/${name}` : name, source: readFileSync(join(examplesDir, folder, name), "utf8") }));
const examples = [...examplesIn(""), ...examplesIn("niveau2"), ...examplesIn("exercices")];

const workerSource = readFileSync(engineScript, "utf8") + "\n" + (await bundle("engine_worker.js"));
const script = await bundle("main.js", [generated({ "worker-source": workerSource, examples })]);
const earlyScript = await bundle("early_settings.js");
const style = readFileSync(join(here, "page", "style.css"), "utf8");

// Inside an inline script, "</script" would end it early; "<\/script" means
// the same in every place JavaScript can hold it (strings, templates, regexps).
const inline = (code) => code.replaceAll("</script", "<\\/script");
const page = readFileSync(join(here, "page", "index.html"), "utf8")
  .replace("<!-- style -->", () => `<style>\n${style}</style>`)
  .replace("<!-- early script -->", () => `<script>\n${inline(earlyScript)}</script>`)
  .replace("<!-- script -->", () => `<script>\n${inline(script)}</script>`);

mkdirSync(outDir, { recursive: true });
writeFileSync(join(outDir, "index.html"), page);
console.log(`${join(outDir, "index.html")}: ${Buffer.byteLength(page)} bytes`);
