// Search latency in headless Chromium against the development server, from
// the keystroke to the first results the widget draws: on the Simplified
// search page, and on a bare page of the search library's own widget alone
// (the same index, queries, engine options and query form; none of the
// site's page, scripts or start-up), measured in the same run, in turns.
// Each round, on each page, in a fresh browser context (nothing cached):
//   cold   the query typed the moment the search box exists, timed from the
//          keystroke and from the start of the page's navigation;
//   later  a second query on that page (engine loaded, other words);
//   repeat the first query again, all its data loaded: the widget's typing
//          pause and drawing, measured;
//   warm   in another fresh context: the page loaded and idle, the box
//          focused and the engine loaded, then the first query typed.
// Beside them, the library alone (no widget, no pause) on a blank page from
// its import, and fetching the files it loaded at once.
//   node search_bench.mjs --repo <repo> --serve <lumaroc-serve> [--root <site dir>] [--rounds N] [--out file.json]
// (--root serves and measures another generated site instead of the bundle)
import { readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, loadPlaywright, parseArgs, startServer } from "../harness/harness.mjs";

const args = parseArgs(process.argv.slice(2));
const rounds = Number(args.rounds || 7);
const FIRST = "性状"; // a term of every monograph: the most fragments to read
const SECOND = "Murraya"; // another word range, one hit
const SITE_PAGE = "/zh/search/";
const BARE_PAGE = "/bench-bare-search/";
const BLANK_PAGE = "/bench-blank/"; // nothing but the language: where the library runs alone

// The library's widget alone, as the site configures it: the engine options
// and the query form the index needs (every Han character a word, a run of
// them a phrase; Latin in lower case).
const BARE_HTML = `<!doctype html><html lang="zh"><head><meta charset="utf-8">
<link rel="stylesheet" href="/pagefind/pagefind-ui.css"><script src="/pagefind/pagefind-ui.js"></script></head>
<body><div id="search"></div><script>
new PagefindUI({ element: "#search", showSubResults: true, showImages: false, showEmptyFilters: false,
  openFilters: ["category", "series", "tag"], excerptLength: 28, ranking: { termSimilarity: 8 },
  processTerm: (t) => /^\\p{Script=Han}+$/u.test(t.trim()) ? '"' + [...t.trim()].join(" ") + '"' : t.trim().toLowerCase() });
</script></body></html>`;

// In every page before its scripts: types a query (a value and an input
// event, as a keystroke gives) and times until the widget shows its results.
const probe = (cold) => `(() => {
  const links = () => [...document.querySelectorAll(".pagefind-ui__result-inner > .pagefind-ui__result-title a")];
  const done = {
    [${JSON.stringify(FIRST)}]: () => links().length >= 2,
    [${JSON.stringify(SECOND)}]: () => links().length === 1 && links()[0].pathname.includes("jiuli"),
  };
  const input = () => document.querySelector(".pagefind-ui__search-input");
  const until = (test) => new Promise((resolve) => {
    const check = () => { if (test()) { observer.disconnect(); resolve(performance.now()); } };
    const observer = new MutationObserver(check);
    observer.observe(document, { childList: true, subtree: true, characterData: true });
    check();
  });
  const search = async (q) => {
    const box = input();
    const typed = performance.now();
    box.focus();
    box.value = q;
    box.dispatchEvent(new Event("input", { bubbles: true }));
    return { typed, results: await until(done[q]) };
  };
  window.__bench = { search, box: () => until(() => input() !== null) };
  // Cold: the first query goes in the moment the box is there.
  if (${cold}) window.__benchCold = window.__bench.box().then(() => search(${JSON.stringify(FIRST)}));
})()`;

async function freshPage(browser, path, { seen = null, cold = false } = {}) {
  const context = await browser.newContext();
  await context.route("**" + BARE_PAGE, (route) => route.fulfill({ contentType: "text/html", body: BARE_HTML }));
  await context.route("**" + BLANK_PAGE, (route) => route.fulfill({
    contentType: "text/html", body: '<!doctype html><html lang="zh"><meta charset="utf-8"><body></body></html>' }));
  if (seen) context.on("request", (r) => { if (r.url().includes("/pagefind/")) seen.push(r.url()); });
  await context.addInitScript(probe(cold));
  const page = await context.newPage();
  return { context, page, path };
}

// cold, later and repeat on one page.
async function coldRound(browser, base, path) {
  const { context, page } = await freshPage(browser, path, { cold: true });
  try {
    await page.goto(base + path, { waitUntil: "commit" });
    const cold = await page.evaluate(() => window.__benchCold);
    const later = await page.evaluate((q) => window.__bench.search(q), SECOND);
    const repeat = await page.evaluate((q) => window.__bench.search(q), FIRST);
    return {
      cold: cold.results - cold.typed,
      cold_from_navigation: cold.results,
      later: later.results - later.typed,
      repeat: repeat.results - repeat.typed,
    };
  } finally {
    await context.close();
  }
}

async function warmRound(browser, base, path) {
  const { context, page } = await freshPage(browser, path);
  try {
    await page.goto(base + path, { waitUntil: "load" });
    await page.evaluate(() => window.__bench.box());
    // Focus loads the engine where the page has not: wait until it is idle.
    await page.focus(".pagefind-ui__search-input");
    await page.waitForLoadState("networkidle");
    const warm = await page.evaluate((q) => window.__bench.search(q), FIRST);
    return { warm: warm.results - warm.typed };
  } finally {
    await context.close();
  }
}

// The library alone on a blank page, from its import, as the widget drives
// it but with no typing pause and nothing drawn; `seen` (listening from
// before the page's load) collects the files it loads.
async function engineRound(browser, base, seen) {
  const { context, page } = await freshPage(browser, BLANK_PAGE, { seen });
  try {
    await page.goto(base + BLANK_PAGE, { waitUntil: "load" });
    return await page.evaluate(async ([first, second]) => {
      const run = async (pagefind, q) => {
        const found = await pagefind.search(q);
        await Promise.all(found.results.slice(0, 5).map((r) => r.data()));
      };
      const t0 = performance.now();
      const pagefind = await import("/pagefind/pagefind.js");
      await pagefind.init();
      await run(pagefind, '"' + [...first].join(" ") + '"');
      const t1 = performance.now();
      await run(pagefind, second.toLowerCase());
      return { engine_first: t1 - t0, engine_second: performance.now() - t1 };
    }, [FIRST, SECOND]);
  } finally {
    await context.close();
  }
}

// Fetching the files that the engine round loaded, all at once, without
// running anything: what serving them costs.
async function fetchRound(browser, base, files) {
  const { context, page } = await freshPage(browser, BLANK_PAGE);
  try {
    await page.goto(base + BLANK_PAGE, { waitUntil: "load" });
    return await page.evaluate(async (urls) => {
      const t0 = performance.now();
      await Promise.all(urls.map((u) => fetch(u).then((r) => r.arrayBuffer())));
      return { fetch: performance.now() - t0 };
    }, files);
  } finally {
    await context.close();
  }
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
const samples = { site: [], bare: [], engine: [], fetch: [] };
let files = [];
try {
  for (let i = 0; i < rounds; i++) {
    // In turns, the order changing every round, so drift hits both alike.
    const order = i % 2 ? ["bare", "site"] : ["site", "bare"];
    for (const kind of order) {
      const path = kind === "site" ? SITE_PAGE : BARE_PAGE;
      samples[kind].push({ ...(await coldRound(browser, server.base, path)),
                           ...(await warmRound(browser, server.base, path)) });
    }
    const seen = [];
    samples.engine.push(await engineRound(browser, server.base, seen));
    files = [...new Set(seen)];
    samples.fetch.push(await fetchRound(browser, server.base, files));
  }
} finally {
  await browser.close();
  server.stop();
}

const summary = {};
for (const kind of Object.keys(samples)) {
  summary[kind] = {};
  for (const key of Object.keys(samples[kind][0])) summary[kind][key] = median(samples[kind].map((s) => s[key]));
}
const { site, bare, engine } = summary;
const size = indexSize(join(args.root ?? join(args.repo, "public"), "pagefind"));
const ms = (x) => `${x.toFixed(1)} ms`;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const ratio = (x, y) => (x / y).toFixed(2);
console.log(`search, median of ${rounds} rounds ("${FIRST}", then "${SECOND}", then "${FIRST}" again), ` +
            `the search page against the library's widget alone; ${files.length} index files fetched:`);
for (const [key, what] of [["cold", "cold_first_results"], ["cold_from_navigation", "cold_from_navigation"],
                           ["warm", "warm_first_results"], ["later", "later_results"],
                           ["repeat", "typing_pause_and_draw"]]) {
  console.log(`figure search_${what} = ${ms(site[key])}`);
  console.log(`figure search_bare_${what} = ${ms(bare[key])}`);
}
console.log(`figure search_engine_first_results = ${ms(engine.engine_first)}`);
console.log(`figure search_engine_second_results = ${ms(engine.engine_second)}`);
console.log(`figure search_fetch_baseline = ${ms(summary.fetch.fetch)}`);
console.log(`figure search_engine_over_fetch = ${ratio(engine.engine_first, summary.fetch.fetch)} ×`);
// The site's page against the library's widget doing the same search.
console.log(`ratio search_cold_over_bare = ${ratio(site.cold_from_navigation, bare.cold_from_navigation)} (goal ≤ 1.50)`);
console.log(`ratio search_warm_over_bare = ${ratio(site.warm, bare.warm)} (goal ≤ 1.10)`);
console.log(`ratio search_later_over_bare = ${ratio(site.later, bare.later)} (goal ≤ 1.10)`);
console.log(`ratio search_repeat_over_bare = ${ratio(site.repeat, bare.repeat)} (goal ≤ 1.10)`);
console.log(`figure search_index_size = ${kib(size.total)}`);
for (const part of ["index", "fragment", "filter", "meta"]) console.log(`figure search_index_${part} = ${kib(size[part])}`);
if (args.out) writeFileSync(args.out, JSON.stringify({ rounds, samples, summary, index_bytes: size }, null, 2));
