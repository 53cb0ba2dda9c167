// Recall of the site search, with terms derived from the monograph sources
// in site/content/ (whatever they hold when the test runs): titles, compounds
// stated with a formula, test labels of the checks section, the phrases of
// the functions-and-indications line, the pinyin and Latin lines, the
// binomials of the origin paragraph, and a seeded sample of 2 to 6 Han
// character runs of each body. Each term goes through the search page's own
// query cutting to the real engine in headless Chromium; every monograph
// whose text holds the term must come back, and a monograph whose title is
// the term must come first. Every missed term-monograph pair is named.
//   node recall_test.mjs --repo <repo> --serve <lumaroc-serve> [--root <dir>]
//
// Then what readers type for each title: its pinyin as a keyboard types it
// (a for ɑ, any case, joined or one syllable a word, the initials), its
// Latin name in any case, and the title in the other script; each must find
// its monograph first (initials that several titles share: among the first
// as many hits as titles share them).
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { main } from "../../../harness/harness.mjs";
import { syllablesOf } from "../../../site/search/pinyin.mjs";

const SAMPLES_PER_LANGUAGE = { zh: 400, "zh-tw": 60 };
const SEED = 20250917;

// Labels and heading words as each language writes them.
const WORDS = {
  zh: { check: "【检查】", indications: "【功能与主治】", origin: /^本品[为由]/ },
  "zh-tw": { check: "【檢查】", indications: "【功能與主治】", origin: /^本品[為由]/ },
};

const HAN = /\p{Script=Han}/u;

// A small deterministic generator (mulberry32), so a failure reproduces.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function frontValue(front, key) {
  const m = new RegExp(`^${key}\\s*=\\s*"([^"]*)"`, "m").exec(front);
  return m ? m[1] : "";
}

// The text a reader sees of a markdown line: no emphasis marks, headings
// marks or tags; formulas keep their source form, as the page does.
function plain(line) {
  return line.replace(/<[^>]*>/g, " ").replace(/^#+\s*/, "").replace(/\*+/g, "");
}

function readMonographs(repo, lang) {
  const dir = join(repo, "site", "content", lang);
  return readdirSync(dir).filter((f) => f.endsWith(".md")).sort().map((file) => {
    const source = readFileSync(join(dir, file), "utf8");
    const m = /^\+\+\+\n([\s\S]*?)\n\+\+\+\n([\s\S]*)$/.exec(source);
    if (!m) throw new Error(`${lang}/${file}: no front matter`);
    const [, front, body] = m;
    const title = frontValue(front, "title");
    const slug = frontValue(front, "slug");
    const lines = body.split("\n").map((l) => l.trim()).filter((l) => l !== "");
    const text = [title, frontValue(front, "description"), ...lines.map(plain)].join("\n");
    // The two bold lines that open the body: pinyin, then Latin; the title's
    // main name is the title without the alternative name in parentheses.
    const [pinyin = "", latin = ""] = lines.filter((l) => /^\*\*[^*]+\*\*$/.test(l)).slice(0, 2).map((l) => l.slice(2, -2));
    const name = title.replace(/（.*）$/, "");
    return { file: `${lang}/${file}`, title, name, pinyin, latin, url: `/${lang}/cloudhub/${slug}/`, lines, text };
  });
}

// The terms of one monograph: [term, kind].
function termsOf(mono, words) {
  const terms = [];
  const add = (kind, term) => {
    term = term.trim();
    if (term !== "") terms.push([term, kind]);
  };
  add("title", mono.title);
  const alt = /^(.+?)（(.+)）$/.exec(mono.title);
  if (alt) {
    add("title", alt[1]);
    add("alternative name", alt[2]);
  }
  add("pinyin line", mono.pinyin);
  add("Latin name", mono.latin);
  const origin = mono.lines.find((l) => words.origin.test(l)) ?? "";
  for (const m of origin.matchAll(/(?<!\*)\*([^*]+)\*(?!\*)/g)) add("binomial", m[1]);
  // A compound stated with its formula: the name right before "（$\ce{",
  // without the words that lead into it (含, 以, 和, 及, 的).
  for (const line of mono.lines) {
    for (const m of plain(line).matchAll(/([^\s，。；：、（）]+)（\$\\ce\{/g)) add("compound", m[1].replace(/^.*[含以和及的]/, ""));
  }
  // Labels of the tests in the checks section.
  let inChecks = false;
  for (const line of mono.lines) {
    if (line.startsWith("#")) inChecks = line.includes(words.check);
    else if (inChecks) {
      const label = /^\*\*([^*]+)\*\*\u3000/.exec(line);
      if (label) add("check label", label[1]);
    }
  }
  // The phrases of the functions-and-indications line, and the halves of
  // its four-character phrases (清热解毒: 清热, 解毒).
  for (const line of mono.lines) {
    if (!line.startsWith(`**${words.indications}**`)) continue;
    for (const phrase of plain(line).slice(words.indications.length).split(/[，。；、：\s]+/)) {
      add("indication", phrase);
      if ([...phrase].length === 4 && [...phrase].every((c) => HAN.test(c))) {
        add("indication", [...phrase].slice(0, 2).join(""));
        add("indication", [...phrase].slice(2).join(""));
      }
    }
  }
  return terms;
}

// Runs of 2 to 6 Han characters of the bodies, drawn with a fixed seed.
function sampleRuns(monos, count, next) {
  const runs = monos.map((m) => m.lines.map(plain).join("\n").match(/\p{Script=Han}{2,}/gu) ?? []);
  const out = [];
  while (out.length < count) {
    const i = Math.floor(next() * monos.length);
    if (runs[i].length === 0) continue;
    const run = [...runs[i][Math.floor(next() * runs[i].length)]];
    const length = Math.min(run.length, 2 + Math.floor(next() * 5));
    const start = Math.floor(next() * (run.length - length + 1));
    out.push([run.slice(start, start + length).join(""), "body run", monos[i]]);
  }
  return out;
}

const fold = (s) => s.toLowerCase().replace(/\s+/g, " ");

// Whether a text holds a term: Han characters anywhere, as the reader
// expects; Latin letters and digits only as whole words ("GINSENG RADIX" is
// not held by "NOTOGINSENG RADIX"), since the engine matches those by word.
function holder(term) {
  const edge = /[\p{Script=Latin}\p{N}]/u;
  const chars = [...fold(term)];
  const escaped = chars.join("").replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const left = edge.test(chars[0]) ? "(?<![\\p{Script=Latin}\\p{N}])" : "";
  const right = edge.test(chars[chars.length - 1]) ? "(?![\\p{Script=Latin}\\p{N}])" : "";
  const re = new RegExp(left + escaped + right, "u");
  return (text) => re.test(text);
}

// Every term of a language with the monographs that hold it.
function expectations(repo, lang, next) {
  const monos = readMonographs(repo, lang);
  const byTerm = new Map();
  const note = (term, kind, from) => {
    if (!byTerm.has(term)) byTerm.set(term, { term, kinds: new Set(), sources: new Set() });
    byTerm.get(term).kinds.add(kind);
    byTerm.get(term).sources.add(from.file);
  };
  for (const mono of monos) for (const [term, kind] of termsOf(mono, WORDS[lang])) note(term, kind, mono);
  for (const [term, kind, mono] of sampleRuns(monos, SAMPLES_PER_LANGUAGE[lang], next)) note(term, kind, mono);
  const texts = monos.map((m) => fold(m.text));
  return { monos, terms: [...byTerm.values()].map((t) => ({
    ...t,
    holders: ((holds) => monos.filter((m, i) => holds(texts[i])))(holder(t.term)),
    titleOf: monos.find((m) => m.title === t.term || m.name === t.term),
  })) };
}

// All hits of each term, in rank order, as the search page asks the engine
// once its start-up script has loaded what it folds queries with.
async function searchAll(page, terms) {
  return page.evaluate(async (list) => {
    await searchReady;
    const pagefind = await import("/pagefind/pagefind.js");
    await pagefind.init();
    const out = [];
    for (const term of list) {
      const found = await pagefind.search(searchTermForIndex(term));
      const data = await Promise.all(found.results.map((r) => r.data()));
      out.push(data.map((d) => decodeURI(d.url)));
    }
    return out;
  }, terms);
}

// Each language draws from its own generator, so that its sample is the
// same whether or not the other language's case ran first.
function recallCase(base, repo, lang, seed) {
  return async (page) => {
    const { monos, terms } = expectations(repo, lang, random(seed));
    if (monos.length === 0) throw new Error(`no monographs in site/content/${lang}`);
    await page.goto(`${base}/${lang}/search/`);
    const hits = await searchAll(page, terms.map((t) => t.term));
    const missed = [];
    const notFirst = [];
    let pairs = 0;
    terms.forEach((t, i) => {
      for (const m of t.holders) {
        pairs++;
        if (!hits[i].includes(m.url)) missed.push(`"${t.term}" (${[...t.kinds].join(", ")}) misses ${m.file}`);
      }
      if (t.titleOf && hits[i][0] !== t.titleOf.url)
        notFirst.push(`"${t.term}" ranks ${t.titleOf.file} at ${hits[i].indexOf(t.titleOf.url) + 1} behind ${hits[i][0]}`);
    });
    console.log(`     ${lang}: ${terms.length} terms, ${pairs} term-monograph pairs, ${missed.length} missed`);
    // A source term that no monograph's text holds would test nothing.
    const unheld = terms.filter((t) => t.holders.length === 0).map((t) => `"${t.term}" (${[...t.sources].join(", ")})`);
    const problems = [
      ...missed.map((s) => `missed: ${s}`),
      ...notFirst.map((s) => `title not first: ${s}`),
      ...unheld.map((s) => `term held by no monograph text: ${s}`),
    ];
    if (problems.length) throw new Error(`${problems.length} problems:\n${problems.join("\n")}`);
  };
}

// The title in the other script, as the converter Debian packages writes it.
function otherScript(titles, lang) {
  const r = spawnSync("opencc", ["-c", lang === "zh" ? "s2tw.json" : "tw2s.json"], { input: titles.join("\n") + "\n", encoding: "utf8" });
  if (r.status !== 0) throw new Error(`opencc: ${r.stderr || r.error}`);
  return r.stdout.split("\n").slice(0, titles.length);
}

// What a reader types for each title: [query, kind, monograph].
function typedQueries(monos, lang) {
  const out = [];
  const other = otherScript(monos.map((m) => m.title), lang);
  monos.forEach((m, i) => {
    const { pinyin, latin } = m;
    const syllables = syllablesOf(pinyin, [...m.name].length);
    const add = (kind, query) => out.push([query, kind, m]);
    add("pinyin as printed", pinyin);
    add("pinyin joined", syllables.join(""));
    add("pinyin in capitals", syllables.join("").toUpperCase());
    add("pinyin, capital syllables", syllables.map((s) => s[0].toUpperCase() + s.slice(1)).join(""));
    add("pinyin spaced", syllables.join(" "));
    add("initials", syllables.map((s) => s[0]).join(""));
    add("Latin name", latin);
    add("Latin name in lower case", latin.toLowerCase());
    add("Latin name capitalised", latin.toLowerCase().replace(/\b\w/g, (c) => c.toUpperCase()));
    add("title in the other script", other[i]);
  });
  return out;
}

function typedCase(base, repo, lang) {
  return async (page) => {
    const monos = readMonographs(repo, lang);
    const queries = typedQueries(monos, lang);
    await page.goto(`${base}/${lang}/search/`);
    const hits = await searchAll(page, queries.map(([q]) => q));
    // Several titles may share a query (大青叶 and 大青盐 share the
    // initials dqy): each of them must be among the first that many hits.
    const sharing = new Map();
    for (const [q, , m] of queries) sharing.set(q.toLowerCase(), (sharing.get(q.toLowerCase()) ?? new Set()).add(m.url));
    const problems = [];
    queries.forEach(([q, kind, m], i) => {
      const within = sharing.get(q.toLowerCase()).size;
      const rank = hits[i].indexOf(m.url) + 1;
      if (rank === 0 || rank > within)
        problems.push(`"${q}" (${kind} of ${m.file}) ranks it ${rank || "nowhere"}${within > 1 ? ` of the first ${within}` : ""}; first: ${hits[i][0]}`);
    });
    console.log(`     ${lang}: ${queries.length} typed queries for ${monos.length} titles, ${problems.length} not first`);
    if (problems.length) throw new Error(`${problems.length} problems:\n${problems.join("\n")}`);
  };
}

function cases(base, args) {
  return [
    ["Simplified: every derived term finds every monograph that holds it, titles first", recallCase(base, args.repo, "zh", SEED)],
    ["Traditional: every derived term finds every monograph that holds it, titles first", recallCase(base, args.repo, "zh-tw", SEED + 1)],
    ["Simplified: pinyin, initials, Latin names in any case and Traditional titles find their monograph first", typedCase(base, args.repo, "zh")],
    ["Traditional: pinyin, initials, Latin names in any case and Simplified titles find their monograph first", typedCase(base, args.repo, "zh-tw")],
  ];
}

await main(process.argv.slice(2), cases);
