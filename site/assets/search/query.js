// The search index holds every Han character as a word of its own (the
// indexer is handed the pages cut that way), so the query is cut the same
// way before it reaches the engine, whatever way a word segmenter would
// have cut the text. A query that is one run of letters and digits with Han
// characters in it ("三白草", "人参皂苷Rg1") is looked up as a phrase: the
// pages that hold exactly that run. Anything else ("三白草 清热",
// "6-姜辣素") needs every character and word somewhere on the page.
function searchTermForIndex(term) {
  var cut = term.replace(/(\p{Script=Han})(?=\p{Script=Han})/gu, "$1 ").trim();
  var run = term.trim();
  return /^[\p{L}\p{N}]+$/u.test(run) && /\p{Script=Han}/u.test(run) ? "\"" + cut + "\"" : cut;
}
