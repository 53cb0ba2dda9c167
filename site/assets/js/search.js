// Fuzzy search over the language's index.json; runs only where the page
// has its input and result elements.
(function () {
  var input = document.getElementById("searchInput");
  var results = document.getElementById("searchResults");
  if (!input || !results || !document.getElementById("searchbox")) return;
  var pages = [];
  fetch("../index.json").then(function (r) { return r.json(); }).then(function (d) { pages = d; });
  input.addEventListener("input", function () {
    var q = input.value.trim();
    results.replaceChildren();
    if (!q) return;
    pages.filter(function (p) { return p.title.indexOf(q) >= 0 || p.content.indexOf(q) >= 0; })
      .slice(0, 10).forEach(function (p) {
        var li = document.createElement("li");
        var a = document.createElement("a");
        a.href = p.permalink;
        a.textContent = p.title;
        li.appendChild(a);
        results.appendChild(li);
      });
  });
})();
