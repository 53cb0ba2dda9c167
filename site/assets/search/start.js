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
  new PagefindUI({
    element: "#search",
    showSubResults: true,
    showImages: false,
    showEmptyFilters: false,
    openFilters: ["category", "series", "tag"],
    translations: strings.widget,
    processTerm: searchTermForIndex
  });
  localiseSearchFilters(box, strings.filters);
}, { once: true });
