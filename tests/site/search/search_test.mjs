// Full-text search on the generated site, in headless Chromium against the
// development server: what the index holds, what the widget shows, the
// page-language strings, the filter headings and the load-failure message.
//   node search_test.mjs --repo <repo> --serve <lumaroc-serve> [--root <dir>]
import { assert, assertEqual, main } from "../../../harness/harness.mjs";

const INPUT = ".pagefind-ui__search-input";
const MESSAGE = ".pagefind-ui__message";
const HANS = { placeholder: "搜索...", headings: ["分类", "系列", "标签"], loadError: "搜索服务加载失败，请刷新页面重试。" };
const HANT = { placeholder: "搜尋...", headings: ["分類", "系列", "標籤"], loadError: "搜尋服務載入失敗，請重新整理頁面再試。" };
const MONOGRAPH_OR_INSTRUCTIONS = /^\/zh(-tw)?\/(cloudhub\/2025-[^/]+|instructions)\/$/;

// Types a query and waits until the widget's message line shows a count or
// the no-hit text for it (the widget searches after a pause in typing) and
// the hits of the first batch show their titles.
// Only a redraw after the new query was typed counts: until the widget's
// pause has passed, the previous query's finished state is still shown.
async function search(page, term) {
  await page.evaluate(() => {
    const SHOWN = ".pagefind-ui__message, .pagefind-ui__results";
    const touches = (n) => n.nodeType === 1 ? n.matches(SHOWN) || n.closest(SHOWN) || n.querySelector(SHOWN)
      : n.parentElement?.closest(SHOWN);
    window.__searchRedrawn = false;
    window.__searchObserver?.disconnect();
    window.__searchObserver = new MutationObserver((records) => {
      if (records.some((r) => touches(r.target) || [...r.addedNodes].some(touches))) window.__searchRedrawn = true;
    });
    window.__searchObserver.observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await page.fill(INPUT, term);
  await page.waitForFunction(
    (t) => {
      if (!window.__searchRedrawn) return false;
      const m = document.querySelector(".pagefind-ui__message");
      if (!m || m.textContent.includes("中...")) return false;
      if (m.textContent.includes(t)) return true;
      const count = /^(\d+) /.exec(m.textContent.trim());
      const links = document.querySelectorAll(".pagefind-ui__result-inner > .pagefind-ui__result-title a");
      return count !== null && links.length === Math.min(5, Number(count[1]));
    },
    term,
    { timeout: 60000 });
  return (await page.textContent(MESSAGE)).trim();
}

async function resultLinks(page) {
  return page.$$eval(".pagefind-ui__result-inner > .pagefind-ui__result-title a",
    (as) => as.map((a) => decodeURI(new URL(a.href).pathname)));
}

// The text of every excerpt the widget shows, the pages' and their
// sub-results', in order.
async function shownExcerpts(page) {
  return page.$$eval(".pagefind-ui__result-excerpt:not(.pagefind-ui__loading)", (ps) => ps.map((p) => p.textContent.trim()));
}

// The filter headings once the panel shows all three filters again (a
// search redraws it, and a filter without hits is hidden for a moment).
async function headings(page) {
  try {
    await page.waitForFunction(() => document.querySelectorAll(".pagefind-ui__filter-name").length === 3,
      null, { timeout: 60000 });
  } catch (e) {
    const shown = await page.$$eval(".pagefind-ui__filter-name", (ss) => ss.map((s) => s.textContent.trim()));
    const message = await page.$eval(MESSAGE, (m) => m.textContent.trim()).catch(() => "no message line");
    throw new Error(`three filter headings never showed after "${await page.inputValue(INPUT)}" ` +
      `(${message}; headings ${JSON.stringify(shown)}): ${e.message}`);
  }
  // Give the localiser's mutation callback its turn.
  await page.waitForTimeout(50);
  return page.$$eval(".pagefind-ui__filter-name", (ss) => ss.map((s) => s.textContent.trim()));
}

// Every hit of a query through the library itself, not five at a time.
async function allHits(page, term) {
  return page.evaluate(async (t) => {
    const pagefind = await import("/pagefind/pagefind.js");
    await pagefind.init();
    const found = await pagefind.search(t);
    const data = await Promise.all(found.results.map((r) => r.data()));
    return data.map((d) => ({ url: decodeURI(d.url), excerpt: d.excerpt }));
  }, term);
}

// Serves the search page with another html lang value.
async function withLang(page, base, lang) {
  await page.route(base + "/zh/search/", async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace('<html lang="zh"', `<html lang="${lang}"`);
    assert(body.includes(`<html lang="${lang}"`), "the search page starts with <html lang=\"zh\"");
    await route.fulfill({ response, body });
  });
}

function cases(base) {
  return [
    ["the index holds monographs and the instructions page of each language, with three filters", async (page) => {
      const entry = await (await page.request.get(base + "/pagefind/pagefind-entry.json")).json();
      assertEqual(entry.languages.zh.page_count, 32, "zh pages");
      assertEqual(entry.languages["zh-tw"].page_count, 2, "zh-tw pages");
      for (const [path, tag, count] of [["/zh/search/", "五加科植物", 3], ["/zh-tw/search/", "菊科植物", 1]]) {
        await page.goto(base + path);
        const filters = await page.evaluate(async () => {
          const pagefind = await import("/pagefind/pagefind.js");
          await pagefind.init();
          return pagefind.filters();
        });
        assertEqual(Object.keys(filters).sort(), ["category", "series", "tag"], `filters of ${path}`);
        assertEqual(filters.tag[tag], count, `pages tagged ${tag} on ${path}`);
      }
    }],

    ["list-like pages never appear among the hits", async (page) => {
      // Terms that list pages, menus, breadcrumbs and footers all carry.
      for (const [path, terms] of [
        ["/zh/search/", ["豆科植物", "云中心", "搜索", "归档", "MIRODANE", "中国药典2025", "二画"]],
        ["/zh-tw/search/", ["菊科植物", "雲中心", "搜尋", "MIRODANE", "中國藥典2025"]],
      ]) {
        await page.goto(base + path);
        for (const term of terms) {
          // Each term is also in pages that are indexed, so an index that
          // finds nothing cannot pass.
          const hits = await allHits(page, term);
          assert(hits.length > 0, `"${term}" on ${path} found nothing`);
          for (const hit of hits)
            assert(MONOGRAPH_OR_INSTRUCTIONS.test(hit.url), `"${term}" on ${path} found ${hit.url}`);
        }
      }
    }],

    ["each search page's box shows its language's placeholder", async (page) => {
      for (const [path, strings] of [["/zh/search/", HANS], ["/zh-tw/search/", HANT]]) {
        await page.goto(base + path);
        assertEqual(await page.getAttribute(INPUT, "placeholder"), strings.placeholder, `placeholder on ${path}`);
      }
    }],

    ["terms of one monograph find it, with sub-results linking to its headings", async (page) => {
      await page.goto(base + "/zh/search/");
      // Two words: every place of each counts, so the hit lists the sections
      // with the most (a single run is looked up as a phrase, which the
      // engine reports at its first place only).
      const message = await search(page, "九里香 鉴别");
      assert(/^\d+ 条结果$/.test(message), `message line: ${message}`);
      const links = await resultLinks(page);
      const at = links.indexOf("/zh/cloudhub/2025-jiulixiɑng/");
      assert(at >= 0, `hits: ${links}`);
      const subs = await page.$$eval(".pagefind-ui__result", (items, i) =>
        [...items[i].querySelectorAll(".pagefind-ui__result-nested a")]
          .map((a) => ({ href: a.getAttribute("href"), text: a.textContent })), at);
      assert(subs.length >= 1 && subs.length <= 3, `sub-results: ${JSON.stringify(subs)}`);
      // Each sub-result is titled with the text of a heading on the page it
      // links to, as the reader sees it: without the heading's hidden anchor.
      const target = subs[0];
      await page.goto(new URL(target.href, base).href);
      const id = decodeURIComponent(new URL(target.href, base).hash.slice(1));
      const heading = await page.evaluate((i) => {
        const e = document.getElementById(i);
        return e && { tag: e.tagName, text: e.innerText, anchor: e.querySelector("a.anchor[hidden]")?.textContent };
      }, id);
      assert(heading && /^H[1-6]$/.test(heading.tag), `no heading with id ${id}: ${JSON.stringify(heading)}`);
      assertEqual(heading.anchor, "#", "the heading's hidden anchor");
      assertEqual(target.text, heading.text, "sub-result text");
    }],

    ["a drug's name typed into the box finds its monograph first", async (page) => {
      for (const [path, term, url] of [
        ["/zh/search/", "三白草", "/zh/cloudhub/2025-sɑnbɑicɑo/"],
        ["/zh/search/", "大血藤", "/zh/cloudhub/2025-dɑxueteng/"],
        ["/zh-tw/search/", "一枝黃花", "/zh-tw/cloudhub/2025-yizhihuɑnghuɑ/"],
      ]) {
        await page.goto(base + path);
        const message = await search(page, term);
        assert(/^\d+ (条结果|條結果)$/.test(message), `"${term}" on ${path}: ${message}`);
        assertEqual((await resultLinks(page))[0], url, `first hit of "${term}"`);
      }
    }],

    ["a term of a section finds it as a sub-result titled by its heading", async (page) => {
      await page.goto(base + "/zh/search/");
      await search(page, "酸不溶性灰分");
      const titles = await page.$$eval(".pagefind-ui__result-nested a", (as) => as.map((a) => a.textContent));
      assert(titles.includes("【检查】"), `sub-result titles: ${JSON.stringify(titles)}`);
      for (const title of titles) assert(!/[#\u200b]/.test(title), `sub-result title "${title}"`);
    }],

    ["excerpts show the page's own text, never the typed pinyin or the table of contents", async (page) => {
      // [query, first hit, text its excerpt shows, index-only text no excerpt may show]
      for (const [term, url, shows, hidden] of [
        ["renshen", "/zh/cloudhub/2025-renshen/", "Renshen", ["renshen ren shen", "ren shen rs"]],
        ["rs", "/zh/cloudhub/2025-renshen/", "Renshen", ["ren shen rs"]],
        ["rgnh", "/zh/cloudhub/2025-rengong-niuhuɑng/", "Rengong Niuhuɑng", ["rgnh", "rengong niuhuang"]],
        ["浸出物", null, "【浸出物】", []],
        ["含量测定", null, "【含量测定】", []],
      ]) {
        await page.goto(base + "/zh/search/");
        const message = await search(page, term);
        assert(/^\d+ 条结果$/.test(message), `"${term}": ${message}`);
        if (url) assertEqual((await resultLinks(page))[0], url, `first hit of "${term}"`);
        const excerpts = await shownExcerpts(page);
        assert(excerpts.length > 0 && excerpts.every((e) => e.length > 0), `"${term}" excerpts: ${JSON.stringify(excerpts)}`);
        assert(excerpts[0].includes(shows), `"${term}": the first excerpt "${excerpts[0]}" lacks "${shows}"`);
        for (const e of excerpts) {
          assert(!e.includes("目录"), `"${term}" shows the table of contents: ${e}`);
          for (const h of hidden) assert(!e.includes(h), `"${term}" shows the index-only "${h}": ${e}`);
        }
      }
    }],

    ["no excerpt starts inside a 【…】 label", async (page) => {
      await page.goto(base + "/zh/search/");
      for (const term of ["性味", "贮藏", "注意", "浸出物", "水分"]) {
        await search(page, term);
        const excerpts = await shownExcerpts(page);
        assert(excerpts.length > 0, `"${term}" shows no excerpt`);
        for (const e of excerpts) {
          const open = e.indexOf("【");
          const close = e.indexOf("】");
          assert(close < 0 || (open >= 0 && open < close), `"${term}": an excerpt starts inside a label: ${e}`);
        }
      }
    }],

    ["ticking 五加科植物 with a term of every monograph leaves three hits", async (page) => {
      await page.goto(base + "/zh/search/");
      const before = await search(page, "性状");
      assertEqual(before, "31 条结果", "hits before ticking");
      await page.check('input.pagefind-ui__filter-checkbox[value="五加科植物"]');
      await page.waitForFunction(() =>
        document.querySelector(".pagefind-ui__message").textContent.trim() === "3 条结果" &&
        document.querySelectorAll(".pagefind-ui__result-inner > .pagefind-ui__result-title a").length === 3,
      null, { timeout: 60000 });
      assertEqual((await resultLinks(page)).sort(),
        ["/zh/cloudhub/2025-renshen/", "/zh/cloudhub/2025-renshenye/", "/zh/cloudhub/2025-sɑnqi/"], "hits");
      assertEqual(await headings(page), HANS.headings, "headings after the filter redraw");
    }],

    ["a formula typed as plain text finds the monographs that state it", async (page) => {
      await page.goto(base + "/zh/search/");
      const hits = await allHits(page, "C42H72O14");
      assertEqual(hits.map((h) => h.url).sort(),
        ["/zh/cloudhub/2025-renshen/", "/zh/cloudhub/2025-renshenye/", "/zh/cloudhub/2025-sɑnqi/"], "hits");
      for (const h of hits) assert(h.excerpt.includes("$\\ce{<mark>C42H72O14</mark>}$"), `excerpt: ${h.excerpt}`);
      assertEqual(await search(page, "C42H72O14"), "3 条结果", "widget message");
    }],

    ["the Traditional page searches only its two pages", async (page) => {
      await page.goto(base + "/zh-tw/search/");
      // 人参 is only in Simplified pages.
      assertEqual(await search(page, "人参"), "未找到 人参", "no-hit message");
      const message = await search(page, "一枝黃花");
      assert(/^\d+ 條結果$/.test(message), `message line: ${message}`);
      assertEqual(await resultLinks(page), ["/zh-tw/cloudhub/2025-yizhihuɑnghuɑ/"], "hits");
      for (const term of ["一枝黃花", "快捷鍵", "性狀", "ALT"]) {
        const hits = await allHits(page, term);
        assert(hits.length > 0, `"${term}" found nothing on /zh-tw/search/`);
        for (const hit of hits) assert(hit.url.startsWith("/zh-tw/"), `"${term}" found ${hit.url}`);
      }
    }],

    ["filter headings stay localised when a new search redraws the panel", async (page) => {
      for (const [path, strings, terms] of [
        ["/zh/search/", HANS, ["性状", "九里香", "人参"]],
        ["/zh-tw/search/", HANT, ["性狀", "說明", "一枝黃花"]],
      ]) {
        await page.goto(base + path);
        for (const term of terms) {
          await search(page, term);
          assertEqual(await headings(page), strings.headings, `headings on ${path} after "${term}"`);
        }
      }
    }],

    ["the first search shows every filter group even when the filter lists arrive late", async (page) => {
      // The first filter list answers at once, the others a moment later:
      // a search run in between must not leave the panel with one group.
      let first = true;
      await page.route("**/pagefind/filter/*.pf_filter", async (route) => {
        if (!first) await new Promise((r) => setTimeout(r, 1500));
        first = false;
        await route.continue();
      });
      await page.goto(base + "/zh-tw/search/");
      await search(page, "性狀");
      assertEqual(await headings(page), HANT.headings, "headings after the first search");
    }],

    ["the page's lang value chooses the strings", async (page) => {
      for (const [lang, strings] of [
        ["zh-HK", HANT], ["zh_TW", HANT], ["zh-Hant-TW", HANT], ["zh-tw", HANT], ["zh-CN", HANS], ["", HANS],
      ]) {
        await page.unrouteAll();
        await withLang(page, base, lang);
        await page.goto(base + "/zh/search/");
        assertEqual(await page.getAttribute(INPUT, "placeholder"), strings.placeholder, `placeholder for lang "${lang}"`);
        await page.focus(INPUT);
        assertEqual(await headings(page), strings.headings, `headings for lang "${lang}"`);
      }
    }],

    ["without the widget script the container says search failed to load", async (page) => {
      await page.route("**/pagefind/pagefind-ui.js", (route) => route.abort());
      for (const [path, strings] of [["/zh/search/", HANS], ["/zh-tw/search/", HANT]]) {
        await page.goto(base + path);
        const shown = await page.$eval("#search", (box) => {
          const p = box.firstElementChild;
          const style = p && getComputedStyle(p);
          return {
            children: box.childElementCount,
            tag: p && p.tagName,
            text: p && p.textContent,
            align: style && style.textAlign,
            padding: style && style.paddingTop,
            color: style && style.color,
          };
        });
        assertEqual(shown, { children: 1, tag: "P", text: strings.loadError, align: "center", padding: "32px",
          color: "rgb(136, 136, 136)" }, `load-error paragraph on ${path}`);
      }
    }],

    ["leaving the page lets the filter-label localiser go", async (page) => {
      for (const event of ["pagehide", "beforeunload"]) {
        await page.goto(base + "/zh/search/");
        await page.evaluate((e) => window.dispatchEvent(new Event(e)), event);
        await page.focus(INPUT);
        assertEqual(await headings(page), ["Category", "Series", "Tag"], `headings after ${event}`);
      }
    }],

    ["filter groups that name their filter are labelled once, then left alone", async (page) => {
      // A widget that marks groups with data-filter: the localiser labels
      // them and stops once every group has its label.
      await page.route("**/pagefind/pagefind-ui.js", (route) => route.abort());
      await page.goto(base + "/zh/search/");
      const result = await page.evaluate(async () => {
        const tick = () => new Promise((r) => setTimeout(r, 0));
        const box = document.createElement("div");
        document.body.appendChild(box);
        localiseSearchFilters(box, searchStrings.hans.filters);
        const group = (name) => {
          const g = document.createElement("details");
          g.setAttribute("data-filter", name);
          box.appendChild(g);
          return g;
        };
        const summary = (g, text) => {
          const s = document.createElement("summary");
          s.textContent = text;
          g.appendChild(s);
          return s;
        };
        const category = group("category");
        const other = group("colour");
        summary(other, "Colour");
        await tick();
        const unknown = other.firstChild.textContent;
        const s1 = summary(category, "Category");
        const tag = group("tag");
        const s2 = summary(tag, "tag");
        await tick();
        await tick();
        const labelled = [s1.textContent, s2.textContent, other.firstChild.textContent];
        // Done: later changes stay as they are.
        s1.textContent = "Category";
        summary(group("series"), "Series");
        await tick();
        return { unknown, labelled, after: s1.textContent };
      });
      assertEqual(result, { unknown: "Colour", labelled: ["分类", "标签", "Colour"], after: "Category" },
        "labels");
    }],
  ];
}

await main(process.argv.slice(2), cases);
