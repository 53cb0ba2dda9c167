// The site stage's math and search steps on a small generated site: what
// they copy, what the index holds, and that a missing package or a failing
// indexer stops the build with a message saying so.
//   node stage_test.mjs --repo <repo> --cmake <cmake>
import { spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after } from "node:test";
import { gunzipSync } from "node:zlib";
import { assert, assertEqual, parseArgs, register } from "../../../harness/harness.mjs";

const args = parseArgs(process.argv.slice(2));
const here = dirname(fileURLToPath(import.meta.url));
const steps = [join(args.repo, "site", "math", "stage.cmake"), join(args.repo, "site", "search", "stage.cmake")];
const work = mkdtempSync(join(tmpdir(), "lumaroc-stage-"));

function site(name) {
  const dir = join(work, name);
  cpSync(join(here, "fixture"), dir, { recursive: true });
  return dir;
}

// Both steps in the build's order; the first that fails stops the stage.
function stage(publicDir, nodeModules) {
  let output = "";
  for (const script of steps) {
    const r = spawnSync(args.cmake, [`-DPUBLIC_DIR=${publicDir}`, `-DNODE_MODULES=${nodeModules}`, "-P", script],
      { encoding: "utf8" });
    output += r.stdout + r.stderr;
    if (r.status !== 0) return { status: r.status, output };
  }
  return { status: 0, output };
}

// A pagefind .pf_ file: gzip around a 12-byte signature and JSON.
function readPf(file) {
  const bytes = gunzipSync(readFileSync(file));
  assertEqual(bytes.subarray(0, 12).toString("latin1"), "pagefind_dcd", `signature of ${file}`);
  return bytes.subarray(12);
}

// A node_modules whose katex is the real one and whose indexer is a stub
// module (the source of pagefind/lib/index.js).
function fakeModules(name, indexer) {
  const dir = join(work, name);
  mkdirSync(dir, { recursive: true });
  symlinkSync(join(args.repo, "node_modules", "katex"), join(dir, "katex"));
  if (indexer !== undefined) {
    mkdirSync(join(dir, "pagefind", "lib"), { recursive: true });
    writeFileSync(join(dir, "pagefind", "package.json"), '{"name":"pagefind","version":"1.5.2"}');
    if (indexer !== null) writeFileSync(join(dir, "pagefind", "lib", "index.js"), indexer);
  }
  return dir;
}

// An indexer stub that accepts every page and writes nothing.
const SILENT_INDEXER = `
const ok = async () => ({ errors: [] });
export async function createIndex() {
  return { errors: [], index: { addHTMLFile: ok, writeFiles: ok } };
}
export async function close() { return null; }
`;

// The fixture staged once with the real packages, for the cases that only
// read what the stage wrote.
let staged;
function stagedSite() {
  if (staged === undefined) {
    const dir = site("ok");
    staged = { dir, run: stage(dir, join(args.repo, "node_modules")) };
  }
  assert(staged.run.status === 0, `stage failed:\n${staged.run.output}`);
  return staged.dir;
}

const cases = [
  ["copies the math scripts, fonts and style sheet", () => {
    const out = stagedSite();
    assertEqual(readdirSync(join(out, "js")).sort(),
      ["katex-auto-render.min.js", "katex-copy-tex.min.js", "katex-mhchem.min.js", "katex.min.js"], "js/");
    const fonts = readdirSync(join(out, "katex", "fonts"));
    assertEqual(fonts.length, 60, "font files");
    for (const ext of ["woff2", "woff", "ttf"])
      assert(fonts.includes(`KaTeX_Main-BoldItalic.${ext}`), `KaTeX_Main-BoldItalic.${ext}`);
    assert(readFileSync(join(out, "katex", "katex.min.css"), "utf8").includes("url(fonts/KaTeX_AMS-Regular.woff2)"),
      "the style sheet names its fonts relative to itself");
  }],

  ["indexes the monograph-like pages per language and keeps only the index files and script variants", () => {
    const pf = join(stagedSite(), "pagefind");
    const entry = JSON.parse(readFileSync(join(pf, "pagefind-entry.json"), "utf8"));
    assertEqual(entry.version, "1.5.2", "index version");
    assertEqual(Object.entries(entry.languages).map(([k, v]) => [k, v.page_count]).sort(),
      [["zh", 1], ["zh-tw", 1]], "pages per language");
    const files = readdirSync(pf).sort();
    assertEqual(files.filter((f) => !/\.pf_meta$/.test(f)),
      ["filter", "fragment", "index", "pagefind-entry.json", "pagefind-ui.css", "pagefind-ui.js", "pagefind-worker.js",
        "pagefind.js", "script-variants.json", "wasm.unknown.pagefind"], "files kept under pagefind/");
    // The other script's characters, for the characters each index holds
    // only: 藥 typed on the Simplified page looks up 药, 药 on the
    // Traditional page 藥; 甲 is written alike and is searched as typed.
    const variants = JSON.parse(readFileSync(join(pf, "script-variants.json"), "utf8"));
    assertEqual([variants.zh["藥"], variants["zh-tw"]["药"], variants.zh["甲"]], ["药", "藥", undefined], "script variants");
    assert(Object.values(variants.zh).every((c) => !(c in variants.zh)), "no typed character maps to another typed one");
    readPf(join(pf, "wasm.unknown.pagefind"));
  }],

  ["a monograph's fragment holds its text, title, filters, headings and pinyin words, without the page frame", () => {
    const pf = join(stagedSite(), "pagefind");
    const fragments = readdirSync(join(pf, "fragment")).map((f) => JSON.parse(readPf(join(pf, "fragment", f))));
    const zh = fragments.find((f) => f.url === "/zh/cloudhub/2025-a/");
    assert(zh, `fragments: ${fragments.map((f) => f.url)}`);
    const text = zh.content.replace(/\u200b/g, "");
    for (const kept of ["甲药", "甲药的描述", "【性状】", "$\\ce{C42H72O14}$"]) assert(text.includes(kept), `"${kept}" in ${text}`);
    for (const dropped of ["菜单文字", "面包屑文字", "标签页脚", "站点页脚", "脚本文字", "正文脚本", ".x{}"])
      assert(!text.includes(dropped), `"${dropped}" left out of ${text}`);
    assertEqual(zh.meta.title, "甲药", "title");
    assertEqual(zh.filters, { category: ["中国药典2025-一部-药材和饮片"], series: ["中国药典2025"], tag: ["五加科植物", "豆科植物"] },
      "filters");
    // Body text reaches the index one Han character a word; the title and
    // the heading (a sub-result's title) read as the page writes them,
    // without the heading's hidden anchor sign.
    for (const cut of ["甲\u200b药\u200b的\u200b描\u200b述", "人\u200b参\u200b皂\u200b苷"])
      assert(zh.content.includes(cut), `"${cut}" in ${JSON.stringify(zh.content)}`);
    assertEqual(zh.anchors.filter((a) => a.element === "h3").map((a) => [a.id, a.text]), [["性状", "【性状】"]],
      "heading anchors");
    // The pinyin line as printed, then as keyboards type it: joined, one
    // syllable a word (two, as the title has two characters), initials.
    assert(text.includes("Jiɑyɑo. jiayao jia yao jy."), `pinyin words in ${text}`);
  }],

  ["a second run replaces the index: the same page fragments, none left over", () => {
    const out = site("rerun");
    assert(stage(out, join(args.repo, "node_modules")).status === 0, "first run");
    const fragments = join(out, "pagefind", "fragment");
    const before = readdirSync(fragments).sort();
    assert(stage(out, join(args.repo, "node_modules")).status === 0, "second run");
    assertEqual(readdirSync(fragments).sort(), before, "fragments after a second run");
  }],

  ["stops with a clear message when a package or the indexer is missing or fails", () => {
    for (const [name, modules, expected] of [
      ["no node_modules", join(work, "nothing"), /npm package katex is missing.*scripts\/setup\.sh/s],
      ["no pagefind package", fakeModules("no-pagefind", undefined), /npm package pagefind is missing/],
      ["no indexer module", fakeModules("no-module", null), /search indexer .*pagefind\/lib\/index\.js is missing/],
      ["indexer does not start", fakeModules("no-start",
        'export async function createIndex() { return { errors: ["no service binary"] }; }'),
        /search indexer failed \(1\).*did not start: no service binary/s],
      ["indexer rejects a page", fakeModules("fails", SILENT_INDEXER.replace("addHTMLFile: ok",
        'addHTMLFile: async () => ({ errors: ["cannot parse page"] })')),
        /search indexer failed \(1\).*index\.html: cannot parse page/s],
      ["indexer writes nothing", fakeModules("silent", SILENT_INDEXER), /wrote no .*pagefind-entry\.json/],
    ]) {
      const r = stage(site(`fail-${name.replace(/ /g, "-")}`), modules);
      assert(r.status !== 0, `${name}: the stage succeeded`);
      assert(expected.test(r.output.replace(/\n\s*/g, " ")), `${name}: message was\n${r.output}`);
    }
    assert(!existsSync(join(work, "fail-indexer-rejects-a-page", "pagefind", "pagefind-entry.json")), "no index left behind");
  }],
];

after(() => rmSync(work, { recursive: true, force: true }));
register(cases);
