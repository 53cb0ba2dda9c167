// The other script's characters as each language's index holds them: a
// reader on the Simplified search page may type 人參 and means 人参, one on
// the Traditional page may type 一枝黄花 and means 一枝黃花.
//
// The character pairs come from the converter Debian packages (opencc and
// its tables), run over every character of the Unified Ideographs blocks;
// a pair is kept only when its target is a character the language's index
// holds and its source is not (a character the index holds is searched as
// typed). The search start-up script turns the query with the result.
import { spawnSync } from "node:child_process";

// The converter's configurations, by the language whose index the result
// serves: every other-script spelling readers type towards that script.
const CONFIGS = {
  zh: ["t2s.json", "tw2s.json", "hk2s.json"],
  "zh-tw": ["s2tw.json", "s2t.json"],
};

// CJK Unified Ideographs and Extension A, one character a line.
function ideographs() {
  const out = [];
  for (const [from, to] of [[0x3400, 0x4dbf], [0x4e00, 0x9fff]])
    for (let c = from; c <= to; c++) out.push(String.fromCodePoint(c));
  return out;
}

function convert(config, chars) {
  const r = spawnSync("opencc", ["-c", config], { input: chars.join("\n") + "\n", encoding: "utf8", maxBuffer: 1 << 24 });
  if (r.error) throw new Error(`the character converter opencc did not run (${r.error.message}): run ./scripts/setup.sh`);
  if (r.status !== 0) throw new Error(`opencc -c ${config} failed: ${r.stderr.trim()}`);
  const lines = r.stdout.split("\n");
  if (lines.length < chars.length) throw new Error(`opencc -c ${config} answered ${lines.length} of ${chars.length} lines`);
  return lines;
}

// { language: { typed character: indexed character } } for the languages
// given with the set of Han characters their index holds; keys in code
// point order so the same index gives the same bytes.
export function scriptVariants(indexedChars) {
  const all = ideographs();
  const out = {};
  for (const [lang, held] of Object.entries(indexedChars)) {
    const pairs = new Map();
    for (const config of CONFIGS[lang] ?? []) {
      const converted = convert(config, all);
      all.forEach((typed, i) => {
        const target = converted[i];
        if (target !== typed && [...target].length === 1 && held.has(target) && !held.has(typed) && !pairs.has(typed))
          pairs.set(typed, target);
      });
    }
    out[lang] = Object.fromEntries([...pairs].sort(([a], [b]) => a.codePointAt(0) - b.codePointAt(0)));
  }
  return out;
}
