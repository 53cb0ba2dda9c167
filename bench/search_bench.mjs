// Search latency on the Simplified search page in headless Chromium against
// the development server: from the first focus of the search box to the
// first results of a query, and for a second query on the same page.
// Each round opens a fresh browser context (nothing of the index cached).
//   node search_bench.mjs --repo <repo> --serve <lumaroc-serve> [--root <site dir>] [--rounds N] [--out file.json]
// (--root serves and measures another generated site instead of the bundle)
import { readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, loadPlaywright, parseArgs, startServer } from "../tests/support/harness.mjs";

const args = parseArgs(process.argv.slice(2));
const rounds = Number(args.rounds || 7);
const FIRST = "性状";    // a term of every monograph: the most fragments to read
const SECOND = "Murraya"; // another word range, one hit
const TYPING_PAUSE_MS = 300; // the widget's wait after the last keystroke

// In the page: focus the box, type a query at once and time until the
// widget shows a result link for it; then the same for the second query.
async function widgetRound(page) {
  return page.evaluate(async ([first, second]) => {
    const input = document.querySelector(".pagefind-ui__search-input");
    const links = () => [...document.querySelectorAll(".pagefind-ui__result-inner > .pagefind-ui__result-title a")];
    const until = (test) => new Promise((resolve) => {
      const check = () => { if (test()) { observer.disconnect(); resolve(performance.now()); } };
      const observer = new MutationObserver(check);
      observer.observe(document.getElementById("search"), { childList: true, subtree: true, characterData: true });
      check();
    });
    const type = (q) => {
      input.value = q;
      input.dispatchEvent(new Event("input", { bubbles: true }));
    };
    const t0 = performance.now();
    input.focus();
    type(first);
    const t1 = await until(() => links().length > 0);
    const t2 = performance.now();
    type(second);
    const t3 = await until(() => links().some((a) => a.pathname.includes("jiuli")));
    return { first: t1 - t0, second: t3 - t2 };
  }, [FIRST, SECOND]);
}

// The library alone, as the widget drives it but without the typing pause.
async function engineRound(page) {
  return page.evaluate(async ([first, second]) => {
    const run = async (pagefind, q) => {
      const found = await pagefind.search(q);
      await Promise.all(found.results.slice(0, 5).map((r) => r.data()));
    };
    const t0 = performance.now();
    const pagefind = await import("/pagefind/pagefind.js");
    await pagefind.init();
    await run(pagefind, first);
    const t1 = performance.now();
    await run(pagefind, second);
    const t2 = performance.now();
    return { first: t1 - t0, second: t2 - t1 };
  }, [FIRST, SECOND]);
}

// Baseline: fetching the files that the engine round loaded, all at once,
// without running anything: what serving them costs.
async function fetchRound(page, files) {
  return page.evaluate(async (urls) => {
    const t0 = performance.now();
    await Promise.all(urls.map((u) => fetch(u).then((r) => r.arrayBuffer())));
    return { first: performance.now() - t0, second: 0 };
  }, files);
}

// Bytes of the index that the engine reads (word chunks, fragments,
// filters, language metas), as stored in the bundle: compressed.
function indexSize(dir) {
  const parts = { index: 0, fragment: 0, filter: 0, meta: 0 };
  for (const sub of ["index", "fragment", "filter"])
    for (const f of readdirSync(join(dir, sub))) parts[sub] += statSync(join(dir, sub, f)).size;
  for (const f of readdirSync(dir)) if (f.endsWith(".pf_meta")) parts.meta += statSync(join(dir, f)).size;
  return { ...parts, total: parts.index + parts.fragment + parts.filter + parts.meta };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const playwright = loadPlaywright(args.repo);
const server = await startServer(args.serve, args.root ? ["--root", args.root] : []);
const browser = await launchBrowser(playwright);
const samples = { widget: [], engine: [], fetch: [] };
let files = [];
try {
  for (let i = 0; i < rounds; i++) {
    for (const [kind, round] of [["widget", widgetRound], ["engine", engineRound], ["fetch", fetchRound]]) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(server.base + "/zh/search/", { waitUntil: "load" });
      await page.waitForSelector(".pagefind-ui__search-input");
      // The engine's requests, its worker's included, name the baseline's files.
      const seen = [];
      context.on("request", (r) => { if (r.url().includes("/pagefind/")) seen.push(r.url()); });
      samples[kind].push(await round(page, files));
      if (kind === "engine") files = [...new Set(seen)];
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.stop();
}

const summary = {};
for (const kind of ["widget", "engine", "fetch"]) {
  const first = median(samples[kind].map((s) => s.first));
  const second = median(samples[kind].map((s) => s.second));
  summary[kind] = { first_ms: first, second_ms: second };
}
// Times with the widget's typing pause taken out, as the goals count them.
const widgetFirst = summary.widget.first_ms - TYPING_PAUSE_MS;
const widgetSecond = summary.widget.second_ms - TYPING_PAUSE_MS;
const size = indexSize(join(args.root ?? join(args.repo, "public"), "pagefind"));
const ms = (x) => `${x.toFixed(1)} ms`;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log(`search, median of ${rounds} fresh pages ("${FIRST}" then "${SECOND}"), ${files.length} index files fetched:`);
console.log(`figure search_widget_first_results = ${ms(widgetFirst)}`);
console.log(`figure search_widget_second_results = ${ms(widgetSecond)}`);
console.log(`figure search_engine_first_results = ${ms(summary.engine.first_ms)}`);
console.log(`figure search_engine_second_results = ${ms(summary.engine.second_ms)}`);
console.log(`figure search_fetch_baseline = ${ms(summary.fetch.first_ms)}`);
console.log(`figure search_engine_over_fetch = ${(summary.engine.first_ms / summary.fetch.first_ms).toFixed(2)} ×`);
console.log(`ratio search_first_results_over_300ms = ${(widgetFirst / 300).toFixed(2)} (goal ≤ 1.00)`);
console.log(`ratio search_later_results_over_50ms = ${(widgetSecond / 50).toFixed(2)} (goal ≤ 1.00)`);
console.log(`figure search_index_size = ${kib(size.total)}`);
for (const part of ["index", "fragment", "filter", "meta"]) console.log(`figure search_index_${part} = ${kib(size[part])}`);
if (args.out) writeFileSync(args.out, JSON.stringify({ rounds, samples, summary, index_bytes: size }, null, 2));
