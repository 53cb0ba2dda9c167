// The search box at each size of the scale benchmark, in headless Chromium
// against the development server linked with that size's bundle
// (SCRATCH/COPIES/lumaroc-serve). Each round opens every size's search page
// in a fresh browser context (nothing of the index cached), waits until the
// widget's box is there, checks that the engine has read no word index or
// fragment yet, then types a query at once and times from the keystroke to
// the first result link; then a second query on the same page.
//
// The widget waits for a pause in typing before it searches (a timer it
// sets on input). The page's setTimeout is wrapped before any page script
// runs, so the pause is measured in the same run, from the keystroke to the
// moment that timer fires: results "after the pause" are counted from then.
//   node search.mjs --repo R --scratch DIR --sizes "1 10 200" [--rounds N]
// Then the engine alone on a later query that every monograph holds.
// prints "search COPIES ready|first|later|pause|firstpause|laterpause|common MS" and
// "index_bytes COPIES N".
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, loadPlaywright, parseArgs, startServer } from "../../harness/harness.mjs";

const args = parseArgs(process.argv.slice(2));
const rounds = Number(args.rounds || 9);
const sizes = String(args.sizes).split(/\s+/).filter(Boolean);
const FIRST = "性状";    // a term of every monograph: the most hits
const SECOND = "Murraya"; // a word of one monograph of the real collection (and its copies)
const COMMON = "鉴别";    // a later query that, like the first, every monograph holds

// Before the page's scripts: every timer of 100 ms or more set within 50 ms
// after a keystroke is noted with the time it fires.
function recordTimers() {
  const original = window.setTimeout;
  window.__keystroke = -1;
  window.__timers = [];
  window.setTimeout = function (fn, delay, ...rest) {
    const now = performance.now();
    if (typeof fn === "function" && delay >= 100 && window.__keystroke >= 0 && now - window.__keystroke < 50) {
      const note = { set: now, delay, fired: -1 };
      window.__timers.push(note);
      return original.call(window, function (...a) { note.fired = performance.now(); return fn.apply(this, a); }, delay, ...rest);
    }
    return original.call(window, fn, delay, ...rest);
  };
}

async function round(page) {
  return page.evaluate(async ([first, second, common]) => {
    const input = document.querySelector(".pagefind-ui__search-input");
    const links = () => [...document.querySelectorAll(".pagefind-ui__result-inner > .pagefind-ui__result-title a")];
    const until = (test) => new Promise((resolve) => {
      const check = () => { if (test()) { observer.disconnect(); resolve(performance.now()); } };
      const observer = new MutationObserver(check);
      observer.observe(document.getElementById("search"), { childList: true, subtree: true, characterData: true });
      check();
    });
    // The keystroke, and the pause timer it set (the last one that fired
    // before the results).
    const type = (q) => {
      window.__timers = [];
      input.focus();
      input.value = q;
      window.__keystroke = performance.now();
      input.dispatchEvent(new Event("input", { bubbles: true }));
      return window.__keystroke;
    };
    const pauseEnd = (before) => {
      const fired = window.__timers.filter((t) => t.fired >= 0 && t.fired <= before).map((t) => t.fired);
      return fired.length ? Math.max(...fired) : NaN;
    };
    const t0 = type(first);
    const t1 = await until(() => links().length > 0);
    const p1 = pauseEnd(t1);
    const t2 = type(second);
    const t3 = await until(() => links().some((a) => a.pathname.includes("jiuli")));
    const p2 = pauseEnd(t3);
    // The engine alone (the module the widget shares) on a later query
    // that every monograph holds, as the widget would send it.
    const pagefind = await import("/pagefind/pagefind.js");
    const t4 = performance.now();
    const found = await pagefind.search(searchTermForIndex(common));
    await Promise.all(found.results.slice(0, 5).map((r) => r.data()));
    const t5 = performance.now();
    return { first: t1 - t0, later: t3 - t2, pause: p1 - t0, pause2: p2 - t2, firstpause: t1 - p1, laterpause: t3 - p2,
             common: t5 - t4 };
  }, [FIRST, SECOND, COMMON]);
}

function indexBytes(dir) {
  let n = 0;
  for (const e of readdirSync(dir, { withFileTypes: true }))
    n += e.isDirectory() ? indexBytes(join(dir, e.name)) : statSync(join(dir, e.name)).size;
  return n;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const playwright = loadPlaywright(args.repo);
const servers = {};
for (const c of sizes) servers[c] = await startServer(join(args.scratch, c, "lumaroc-serve"));
const browser = await launchBrowser(playwright);
const samples = Object.fromEntries(sizes.map((c) => [c, []]));
try {
  for (let i = 0; i < rounds; i++) {
    for (const c of sizes) {
      const context = await browser.newContext();
      await context.addInitScript(recordTimers);
      const page = await context.newPage();
      const engine = [];
      page.on("request", (r) => { if (/\/pagefind\/(index|fragment)\//.test(r.url())) engine.push(r.url()); });
      await page.goto(servers[c].base + "/zh/search/", { waitUntil: "load" });
      await page.waitForSelector(".pagefind-ui__search-input");
      // The page's own start of the widget (engine module, filters, the
      // other-script table), from its navigation.
      const ready = await page.evaluate(() => performance.now());
      if (engine.length) throw new Error(`${c}×: the engine read ${engine[0]} before the first keystroke`);
      samples[c].push({ ...(await round(page)), ready });
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const s of Object.values(servers)) s.stop();
}
for (const c of sizes) {
  for (const k of ["ready", "first", "later", "pause", "pause2", "firstpause", "laterpause", "common"])
    console.log(`search ${c} ${k} ${median(samples[c].map((s) => s[k])).toFixed(1)}`);
  console.log(`index_bytes ${c} ${indexBytes(join(args.scratch, c, "public", "pagefind"))}`);
}
