// The search index holds every Han character as a word of its own (the
// indexer is handed the pages cut that way), so the query is cut the same
// way before it reaches the engine, whatever way a word segmenter would
// have cut the text. A query that is one run of letters and digits with Han
// characters in it ("三白草", "人参皂苷Rg1") is looked up as a phrase: the
// pages that hold exactly that run; so are several Latin words. Anything
// else ("三白草 清热", "6-姜辣素") needs every character and word somewhere
// on the page.
//
// Before that the query is folded the way the index copy is: characters of
// the other script become the ones this page's index holds (人參 on the
// Simplified page looks up 人参), and pinyin is lower case with ɑ read as a
// (the index holds "sanbaicao" beside the printed "Sɑnbɑicɑo").

// Typed character to indexed character, for this page's language; filled
// by the start-up script from the table the index build writes.
var searchScriptVariants = {};

function foldSearchTerm(term) {
  var folded = "";
  for (var ch of term) folded += Object.prototype.hasOwnProperty.call(searchScriptVariants, ch) ? searchScriptVariants[ch] : ch;
  return folded.replace(/\u0251/g, "a").toLowerCase();
}

function searchTermForIndex(term) {
  var run = foldSearchTerm(term).trim();
  var cut = run.replace(/(\p{Script=Han})(?=\p{Script=Han})/gu, "$1 ");
  if (/^[\p{L}\p{N}]+$/u.test(run) && /\p{Script=Han}/u.test(run)) return "\"" + cut + "\"";
  // Several Latin words ("san bai cao", "ginseng radix") are a name typed
  // in order: a phrase, so 大黄 (da huang) comes before 大豆黄卷 (da dou
  // huang juan) and a Latin name before the names it begins.
  var words = run.split(/\s+/);
  if (words.length > 1 && words.every(function (w) { return /^[\p{Script=Latin}\p{N}]+$/u.test(w); }))
    return "\"" + words.join(" ") + "\"";
  return cut;
}
