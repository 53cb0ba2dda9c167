// The pinyin the search index holds beside a monograph's printed line.
//   node pinyin_test.mjs
import { assertEqual, register } from "../../../harness/harness.mjs";
import { pinyinIndexWords, syllablesOf } from "../../../site/search/pinyin.mjs";

register([
  ["the title's character count decides the cut", () => {
    for (const [line, count, want] of [
      ["Sɑnbɑicɑo", 3, "san bai cao"],
      ["Rengong Niuhuɑng", 4, "ren gong niu huang"],
      ["Xiɑn", 1, "xian"],
      ["Xiɑn", 2, "xi an"],
      ["Dɑdouhuɑngjuɑn", 4, "da dou huang juan"],
    ])
      assertEqual(syllablesOf(line, count).join(" "), want, `${line} in ${count}`);
  }],

  ["a line that fits its title in no way, or in several, is refused", () => {
    for (const [line, count, found] of [["Sɑnbɑicɑo", 2, "none"], ["Sɑnq", 2, "none"], ["Xiɑnxiɑn", 3, "xi an xian, xian xi an"]]) {
      let message = "";
      try {
        syllablesOf(line, count);
      } catch (e) {
        message = e.message;
      }
      assertEqual(message, `the pinyin line "${line}" has no single cut into ${count} syllables (found: ${found})`, line);
    }
  }],

  ["the index words: joined, the line's words, syllables, initials", () => {
    assertEqual(pinyinIndexWords("Rengong Niuhuɑng", 4), "rengongniuhuang rengong niuhuang ren gong niu huang rgnh", "人工牛黄");
    assertEqual(pinyinIndexWords("Renshen", 2), "renshen ren shen rs", "人参");
  }],
]);
