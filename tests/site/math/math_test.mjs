// Chemical formulas on monograph pages, in headless Chromium against the
// development server: typeset with subscripts and centred dots, copied as
// their TeX source, loaded in order and only where a page has a formula.
//   node math_test.mjs --repo <repo> --serve <lumaroc-serve> [--root <dir>]
import { assert, assertEqual, main } from "../../../harness/harness.mjs";

const RENSHEN = "/zh/cloudhub/2025-renshen/";
const SANKEZHEN = "/zh/cloudhub/2025-s%C9%91nkezhen/";
const JIULIXIANG = "/zh/cloudhub/2025-jiulixi%C9%91ng/";
const MATH_FILES = /\/(js\/katex[^/]*|katex\/.*)$/;

// Waits for typesetting and returns the typeset formula with that source.
async function formula(page, source) {
  await page.waitForSelector(".katex", { timeout: 60000 });
  const handle = await page.evaluateHandle((src) => {
    for (const k of document.querySelectorAll(".katex")) {
      const a = k.querySelector("annotation");
      if (a && a.textContent === src) return k;
    }
    return null;
  }, source);
  const element = handle.asElement();
  assert(element, `no typeset formula with source ${source}`);
  return element;
}

function cases(base) {
  return [
    ["the served page keeps a formula's TeX source", async (page) => {
      const html = await (await page.request.get(base + RENSHEN)).text();
      assert(html.includes("$\\ce{C42H72O14}$"), "the page source keeps the formula's TeX");
    }],

    ["a formula is typeset with its counts as subscripts, leaving no source form in the article", async (page) => {
      await page.goto(base + RENSHEN);
      const k = await formula(page, "\\ce{C42H72O14}");
      const shape = await k.evaluate((el) => {
        const html = el.querySelector(".katex-html");
        const base = [...html.querySelectorAll(".mord.mathrm")].map((e) => ({ t: e.textContent, r: e.getBoundingClientRect() }));
        const subs = [...html.querySelectorAll(".msupsub")].map((e) => {
          const digits = e.querySelector(".mtight .mtight") || e;
          return { t: digits.textContent.replace(/\u200b/g, ""), r: digits.getBoundingClientRect() };
        });
        return {
          letters: base.map((b) => b.t),
          subscripts: subs.map((s) => s.t),
          // Each count sits lower and smaller than the letter before it.
          lowered: subs.every((s, i) => s.r.bottom > base[i].r.bottom && s.r.height < base[i].r.height),
        };
      });
      assertEqual(shape, { letters: ["C", "H", "O"], subscripts: ["42", "72", "14"], lowered: true }, "typeset formula");
      // No "$" of a formula is left in the article.
      const leftover = await page.$eval(".post-content", (c) => (c.innerText.match(/\$\\ce/g) || []).length);
      assertEqual(leftover, 0, "formulas left in source form");
    }],

    ["a salt shows a centred dot between its parts", async (page) => {
      await page.goto(base + SANKEZHEN);
      const k = await formula(page, "\\ce{C20H17NO4.HCl}");
      const dot = await k.evaluate((el) => {
        const html = el.querySelector(".katex-html");
        const text = html.textContent.replace(/[\u200bX]/g, "");
        const leaves = [...html.querySelectorAll("span")].filter((e) => e.children.length === 0);
        const d = leaves.find((e) => e.textContent === "⋅");
        const h = leaves.find((e) => e.textContent === "HCl");
        if (!d || !h) return { text };
        const dr = d.getBoundingClientRect();
        const hr = h.getBoundingClientRect();
        const mid = (r) => (r.top + r.bottom) / 2;
        return { text, centred: Math.abs(mid(dr) - mid(hr)) < hr.height * 0.25 };
      });
      assertEqual(dot, { text: "C20H17NO4⋅HCl", centred: true }, "salt");
    }],

    ["copying a sentence with a formula yields the formula's TeX source", async (page) => {
      await page.goto(base + RENSHEN);
      await formula(page, "\\ce{C42H72O14}");
      const copied = await page.evaluate(() => {
        const annotation = [...document.querySelectorAll(".katex annotation")].find((a) => a.textContent === "\\ce{C42H72O14}");
        const paragraph = annotation.closest("p");
        const range = document.createRange();
        range.selectNodeContents(paragraph);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        const data = new DataTransfer();
        document.dispatchEvent(new ClipboardEvent("copy", { clipboardData: data, bubbles: true, cancelable: true }));
        return data.getData("text/plain");
      });
      assert(copied.includes("Rg1（$\\ce{C42H72O14}$）"), `copied text: ${copied}`);
      assert(!copied.includes("C42H72O14C"), `copied text holds typeset pieces: ${copied}`);
    }],

    ["a formula page lists the math files in order between the theme script and the contents shortcut", async (page) => {
      await page.goto(base + RENSHEN);
      await formula(page, "\\ce{C42H72O14}");
      const head = await page.evaluate(() => [...document.head.children]
        .filter((e) => e.tagName === "SCRIPT" || e.tagName === "NOSCRIPT" || (e.tagName === "LINK" && /stylesheet/.test(e.rel)))
        .map((e) => e.tagName === "NOSCRIPT" ? "noscript"
          : e.src ? `script ${new URL(e.src).pathname}${e.defer ? " defer" : ""}${e.integrity ? " integrity" : ""}`
          : e.tagName === "LINK" ? `link ${new URL(e.href).pathname}${e.integrity ? " integrity" : ""}`
          : e.type === "application/ld+json" ? "json-ld"
          : /pref-theme/.test(e.textContent) ? "theme script"
          : /renderMathInElement/.test(e.textContent) ? "render script" : "other script"));
      const from = head.indexOf("link /katex/katex.min.css");
      assert(from > 0, `head: ${head}`);
      // Right after the early theme script, which follows the noscript block.
      assert(["theme script", "noscript"].includes(head[from - 1]) && !head.slice(from).includes("theme script"),
        `before the math style sheet: ${head}`);
      assertEqual(head.slice(from, from + 7).map((h) => h.replace(/\.[0-9a-f]{64}\.js/, ".HASH.js")), [
        "link /katex/katex.min.css",
        "script /js/katex.min.js defer",
        "script /js/katex-mhchem.min.js defer",
        "script /js/katex-copy-tex.min.js defer",
        "script /js/katex-auto-render.min.js defer",
        "render script",
        "script /js/toc-shortcut.min.HASH.js integrity",
      ], "head order");
    }],

    ["a formula page loads the math fonts as woff, with no failed request", async (page) => {
      const failed = [];
      page.on("requestfailed", (r) => failed.push(r.url()));
      const fonts = [];
      page.on("response", (r) => { if (/\/katex\/fonts\//.test(r.url())) fonts.push([r.status(), r.headers()["content-type"]]); });
      await page.goto(base + RENSHEN);
      await formula(page, "\\ce{C42H72O14}");
      await page.evaluate(() => document.fonts.ready);
      assert(fonts.length > 0 && fonts.every(([s, t]) => s === 200 && t === "application/font-woff"),
        `font answers: ${JSON.stringify(fonts)}`);
      assertEqual(await page.evaluate(() => document.fonts.check("16px KaTeX_Main")), true, "KaTeX_Main loaded");
      assertEqual(failed, [], "failed requests");
    }],

    ["a monograph without formulas loads no math file", async (page) => {
      const requested = [];
      page.on("request", (r) => { if (MATH_FILES.test(new URL(r.url()).pathname)) requested.push(r.url()); });
      await page.goto(base + JIULIXIANG);
      await page.waitForLoadState("load");
      assertEqual(requested, [], "math requests");
      assertEqual(await page.$$eval(".katex", (k) => k.length), 0, "typeset formulas");
      assertEqual(await page.evaluate(() => typeof window.katex), "undefined", "math library");
    }],
  ];
}

await main(process.argv.slice(2), cases);
