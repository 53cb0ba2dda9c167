// Starts the search widget in the page's language once the page is parsed
// (the widget's deferred script has run by then), or says in the container
// that search is unavailable when that script did not load.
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
      processTerm: searchTermForIndex
    });
  };
  localiseSearchFilters(box, strings.filters);
  // The widget counts a search's filters over the filter lists loaded so
  // far, and its own load of them can still be under way at the first
  // search: the panel would then lose groups until the next one. It shares
  // this module, so loading every list first closes that window; on any
  // failure the widget starts anyway and reports its own.
  import("/pagefind/pagefind.js")
    .then(function (pagefind) { return pagefind.filters(); })
    .catch(function () {})
    .then(start);
}, { once: true });
