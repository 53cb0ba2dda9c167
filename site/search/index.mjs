// Builds the full-text search index of a generated site with the indexer's
// Node API, handing it every page in a form cut for Chinese text:
//
//   node index.mjs <site output> <node_modules>
//
// writes <site output>/pagefind/ and exits non-zero, saying why, when the
// indexer reports an error.
//
// Left alone, the indexer cuts Chinese text into words with its dictionary
// while the library in the browser cuts the query with the browser's word
// segmenter; a term the two cut differently is never found. So each page's
// Han text reaches the indexer with a zero-width space between every two
// characters: every character becomes a word of its own, and the search
// start-up script hands the engine the query cut the same way, as a phrase
// when it is one run of characters. The library drops the zero-width spaces
// from what it shows, so excerpts read as the page does.
//
// Phrase hits all score alike and come in the order the pages were indexed,
// so pages are indexed in an order where a page comes before every page
// whose text holds its title: a query that is a title finds that page first.
//
// Beside the printed pinyin line a monograph's index copy holds the pinyin
// as keyboards type it (pinyin.mjs), and the stage writes the table of
// other-script characters the search page turns queries with
// (script_variants.mjs) to pagefind/script-variants.json.
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { pinyinIndexWords } from "./pinyin.mjs";
import { scriptVariants } from "./script_variants.mjs";

const HAN_PAIR = /(\p{Script=Han})(?=\p{Script=Han})/gu;
const HAN = /\p{Script=Han}/gu;
const ZWSP = "\u200B";

// Text the index holds for searching but no excerpt shows (the table of
// contents, the pinyin as keyboards type it) runs from an element with the
// id INDEX_ONLY + name to an empty one with that id + "-end". The indexer
// records both as anchors with their word positions; the search page's
// excerpt code (site/assets/search/excerpt.js) leaves those words out.
const INDEX_ONLY = "index-only-";

function indexOnlyStart(openTag, element, name) {
  return openTag.replace(new RegExp(`^<${element}`), `<${element} id="${INDEX_ONLY}${name}"`);
}

function indexOnlyEnd(name) {
  return `<span id="${INDEX_ONLY}${name}-end"></span>`;
}

// A tag (quoted attribute values may hold ">"), a comment, or text.
const TOKEN = /<!--[\s\S]*?-->|<\/?([A-Za-z][A-Za-z0-9-]*)(?:[^>"']|"[^"]*"|'[^']*')*>|[^<]+|</g;

// Cuts the Han text of a page's body for the indexer. Left uncut:
// - script and style text, and everything outside the body;
// - headings with an id: their text is a sub-result's title as the reader
//   sees it (the table of contents repeats it, cut, for the search);
// and the heading's hidden "#" anchor is left out of the index, so the title
// is the heading text alone. The first h1 names the page title with its
// uncut text. Gives { html: the page for the indexer, title: that h1 text
// or "", text: the uncut body text, for the order of indexing }.
function cutPage(html) {
  const out = [];
  let raw = null;
  let inBody = false;
  let keptHeading = null;
  let inToc = false;
  let h1 = null; // { at: index of the open tag in out, text }
  let titled = false;
  let title = "";
  let text = "";
  for (const m of html.matchAll(TOKEN)) {
    let token = m[0];
    const name = m[1] && m[1].toLowerCase();
    if (raw) {
      if (name === raw && token[1] === "/") raw = null;
      out.push(token);
      continue;
    }
    if (name) {
      const closing = token[1] === "/";
      if (!closing && (name === "script" || name === "style")) raw = name;
      else if (name === "body") inBody = !closing;
      else if (/^h[2-6]$/.test(name)) {
        if (!closing && /\sid=/.test(token)) keptHeading = name;
        else if (closing && keptHeading === name) keptHeading = null;
      } else if (name === "details" && !closing && /\sclass="toc"/.test(token)) {
        token = indexOnlyStart(token, "details", "toc");
        inToc = true;
      } else if (name === "details" && closing && inToc) {
        token += indexOnlyEnd("toc");
        inToc = false;
      } else if (name === "a" && !closing && /\sclass="anchor"/.test(token)) {
        token = token.replace(/^<a/, "<a data-pagefind-ignore");
      } else if (name === "h1" && inBody && !titled) {
        if (!closing) h1 = { at: out.length, text: "" };
        else if (h1) {
          out[h1.at] = withTitle(out[h1.at], h1.text);
          title = h1.text.trim();
          h1 = null;
          titled = true;
        }
      }
      out.push(token);
      continue;
    }
    if (h1 && token !== "<") h1.text += token;
    if (inBody && token !== "<" && !token.startsWith("<!--")) {
      text += token;
      if (!keptHeading) token = token.replace(HAN_PAIR, "$1" + ZWSP);
    }
    out.push(token);
  }
  return { html: out.join(""), title, text };
}

// A title's main name: without the alternative name in parentheses.
function mainName(title) {
  return title.replace(/（.*）$/s, "").trim();
}

// Pages in path order, except that a page whose title (or the title's main
// name, without the alternative name in parentheses) another page's text
// holds comes before that page. Pages that hold each other's titles keep
// their path order.
function indexingOrder(pages) {
  const names = pages.map((p) => [...new Set([p.title, mainName(p.title)])].filter((n) => n !== ""));
  // Every name in a tree of its UTF-16 code units, so that one walk from
  // each position of a text finds every name it holds: linear in the
  // texts, where testing each name against each text grows with their
  // product.
  const root = new Map();
  names.forEach((ns, t) => {
    for (const n of ns) {
      let node = root;
      for (let i = 0; i < n.length; i++) {
        const c = n.charCodeAt(i);
        if (!node.has(c)) node.set(c, new Map());
        node = node.get(c);
      }
      node.titles ??= [];
      if (node.titles[node.titles.length - 1] !== t) node.titles.push(t);
    }
  });
  const after = pages.map(() => []);
  const before = pages.map(() => 0);
  const seen = pages.map(() => -1); // the last holder found to hold each title
  pages.forEach((holder, h) => {
    const text = holder.text;
    for (let i = 0; i < text.length; i++) {
      let node = root;
      for (let j = i; j < text.length && (node = node.get(text.charCodeAt(j))); j++) {
        if (!node.titles) continue;
        for (const t of node.titles) {
          if (t === h || seen[t] === h) continue;
          seen[t] = h;
          after[t].push(h);
          before[h]++;
        }
      }
    }
  });
  // Then the first page in path order whose titles' holders are all placed
  // (a min-heap of them), or in a cycle the first page left.
  const ready = [];
  const push = (i) => {
    let k = ready.push(i) - 1;
    while (k > 0 && ready[(k - 1) >> 1] > ready[k]) {
      [ready[k], ready[(k - 1) >> 1]] = [ready[(k - 1) >> 1], ready[k]];
      k = (k - 1) >> 1;
    }
  };
  const pop = () => {
    const top = ready[0];
    const last = ready.pop();
    if (ready.length) {
      ready[0] = last;
      for (let k = 0; ;) {
        const l = 2 * k + 1, r = l + 1;
        let m = k;
        if (l < ready.length && ready[l] < ready[m]) m = l;
        if (r < ready.length && ready[r] < ready[m]) m = r;
        if (m === k) break;
        [ready[k], ready[m]] = [ready[m], ready[k]];
        k = m;
      }
    }
    return top;
  };
  before.forEach((n, i) => { if (n === 0) push(i); });
  const order = [];
  const done = pages.map(() => false);
  let firstLeft = 0;
  while (order.length < pages.length) {
    while (ready.length && done[ready[0]]) pop();
    while (done[firstLeft]) firstLeft++;
    const next = ready.length ? pop() : firstLeft; // a cycle: take the first left
    done[next] = true;
    order.push(pages[next]);
    for (const h of after[next]) if (--before[h] === 0 && !done[h]) push(h);
  }
  return order;
}

// The h1 open tag naming the page title (text as written in the page, so
// its character references stay valid inside the attribute).
function withTitle(openTag, text) {
  const title = text.trim().replace(/"/g, "&quot;");
  return openTag.replace(/^<h1/i, `<h1 data-pagefind-meta="title[data-search-title]" data-search-title="${title}"`);
}

// The page with its pinyin line followed, in the index copy only, by the
// line as keyboards type it: a paragraph of the folded words. The line is
// the first bold paragraph of a monograph's body; its title's main name
// (without the alternative name in parentheses) counts the syllables.
const PINYIN_LINE = /(<div class="post-content md-content">\s*<p><strong>([A-Za-z\u0251 ]+)<\/strong><\/p>)/;

function withPinyinWords(page) {
  const m = PINYIN_LINE.exec(page.html);
  if (!m) return page;
  const name = mainName(page.title);
  const count = [...name.matchAll(HAN)].length;
  if (count === 0 || count !== [...name].length) return page;
  let words;
  try {
    words = pinyinIndexWords(m[2], count);
  } catch (e) {
    fail(`${page.path}: ${e.message}`);
  }
  const keys = `${indexOnlyStart("<p>", "p", "pinyin")}${words}</p>${indexOnlyEnd("pinyin")}`;
  return { ...page, html: page.html.replace(PINYIN_LINE, `$1\n${keys}`) };
}

// A page the indexer keeps (its body does not opt out) and its language.
function indexedLanguage(html) {
  const body = /<body\b[^>]*>/.exec(html);
  if (!body || /\sdata-pagefind-ignore\b/.test(body[0])) return null;
  const lang = /<html\b[^>]*\slang="([^"]*)"/.exec(html);
  return lang ? lang[1].toLowerCase() : null;
}

function* htmlFiles(dir, skip) {
  for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (path !== skip) yield* htmlFiles(path, skip);
    } else if (entry.name.endsWith(".html")) {
      yield path;
    }
  }
}

function fail(message) {
  console.error(`search index: ${message}`);
  process.exit(1);
}

async function main([siteArg, modulesArg]) {
  if (!siteArg || !modulesArg) fail("usage: node index.mjs <site output> <node_modules>");
  const site = resolve(siteArg);
  const output = join(site, "pagefind");
  const pagefind = await import(pathToFileURL(join(resolve(modulesArg), "pagefind", "lib", "index.js")).href);
  // Page addresses come from the paths relative to the working directory,
  // as the indexer's command line would give them.
  process.chdir(site);
  const { index, errors } = await pagefind.createIndex({});
  if (errors.length || !index) fail(`the indexer did not start: ${errors.join("; ")}`);
  const held = {};
  const pages = [...htmlFiles(site, output)].map((file) => {
    const html = readFileSync(file, "utf8");
    const lang = indexedLanguage(html);
    const page = { path: relative(site, file), ...cutPage(html) };
    if (lang) {
      held[lang] ??= new Set();
      for (const [c] of `${page.title}${page.text}`.matchAll(HAN)) held[lang].add(c);
    }
    return withPinyinWords(page);
  });
  for (const page of indexingOrder(pages)) {
    const added = await index.addHTMLFile({ sourcePath: page.path, content: page.html });
    if (added.errors.length) fail(`${page.path}: ${added.errors.join("; ")}`);
  }
  const written = await index.writeFiles({ outputPath: output });
  if (written.errors.length) fail(`writing ${output}: ${written.errors.join("; ")}`);
  // Beside the index it serves; an indexer that wrote nothing is reported
  // by the stage.
  if (existsSync(output)) writeFileSync(join(output, "script-variants.json"), JSON.stringify(scriptVariants(held)));
  await pagefind.close();
}

main(process.argv.slice(2)).catch((e) => fail(e && e.stack ? e.stack : String(e)));
