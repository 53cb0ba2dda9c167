// Starts the search widget in the page's language once the page is parsed
// (the widget's deferred script has run by then), or says in the container
// that search is unavailable when that script did not load. searchReady
// settles once the widget has started.

// Options of the search engine, set before the widget starts:
// - every Han character is a word of the index, so the library's 12-word
//   excerpt would show 12 characters; 28 words show a phrase;
// - a word that is the whole query ("rs", "renshen") ranks above words it
//   only begins ("rsy", "renshenye"), so a title's pinyin and initials
//   find that title first.
var searchEngineOptions = { excerptLength: 28, ranking: { termSimilarity: 8 } };
var searchReady = null;

document.addEventListener("DOMContentLoaded", function () {
  var box = document.getElementById("search");
  if (!box) return;
  var strings = searchStringsFor(document.documentElement.lang);
  if (typeof PagefindUI === "undefined") {
    var message = document.createElement("p");
    message.textContent = strings.widget.load_error;
    message.style.textAlign = "center";
    message.style.padding = "2rem";
    message.style.color = "var(--theme-secondary, #888)";
    box.replaceChildren(message);
    return;
  }
  var start = function () {
    new PagefindUI({
      element: "#search",
      showSubResults: true,
      showImages: false,
      showEmptyFilters: false,
      openFilters: ["category", "series", "tag"],
      translations: strings.widget,
      processTerm: searchTermForIndex,
      processResult: searchResultFromText,
      excerptLength: searchEngineOptions.excerptLength
    });
  };
  localiseSearchFilters(box, strings.filters);
  // The widget counts a search's filters over the filter lists loaded so
  // far, and its own load of them can still be under way at the first
  // search: the panel would then lose groups until the next one. It shares
  // this module, so loading every list first closes that window; on any
  // failure the widget starts anyway and reports its own. The other-script
  // table is loaded beside them (without it queries are only not turned).
  var lang = (document.documentElement.lang || "zh").toLowerCase();
  var lists = import("/pagefind/pagefind.js")
    .then(function (pagefind) {
      return pagefind.options(searchEngineOptions).then(function () { return pagefind.filters(); });
    })
    .catch(function () {});
  var variants = fetch("/pagefind/script-variants.json")
    .then(function (r) { return r.ok ? r.json() : {}; })
    .then(function (table) { searchScriptVariants = table[lang] || {}; })
    .catch(function () {});
  searchReady = Promise.all([lists, variants]).then(start);
}, { once: true });
