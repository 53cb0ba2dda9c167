// Replaces the search widget's English filter headings with the page's own
// labels, also when the widget draws its filter panel again later.
//
// Widgets that mark each filter group with data-filter are done once every
// group shows its label; the widget in use marks none and is recognised by
// its English summary texts instead, so the observer then stays on for the
// page's life. It is always let go when the page is left.
var searchEnglishFilters = { Category: "category", Tag: "tag", Series: "series" };

function localiseSearchFilters(box, labels) {
  function pass() {
    var ready = 0;
    var pending = 0;
    var groups = document.querySelectorAll("[data-filter]");
    if (groups.length > 0) {
      groups.forEach(function (group) {
        var name = group.getAttribute("data-filter");
        if (!Object.prototype.hasOwnProperty.call(labels, name)) return;
        var summary = group.querySelector("summary");
        if (!summary) {
          pending++;
          return;
        }
        ready++;
        if (summary.textContent.trim() !== labels[name]) {
          summary.textContent = labels[name];
          pending++;
        }
      });
    } else {
      document.querySelectorAll(".pagefind-ui summary").forEach(function (summary) {
        var text = summary.textContent.trim();
        if (!Object.prototype.hasOwnProperty.call(searchEnglishFilters, text)) return;
        summary.textContent = labels[searchEnglishFilters[text]];
        ready++;
        pending++;
      });
    }
    return ready > 0 && pending === 0;
  }

  var observer = new MutationObserver(function () {
    if (pass()) observer.disconnect();
  });
  observer.observe(box, { childList: true, subtree: true });
  var stop = function () { observer.disconnect(); };
  window.addEventListener("pagehide", stop, { once: true });
  window.addEventListener("beforeunload", stop, { once: true });
  return observer;
}
