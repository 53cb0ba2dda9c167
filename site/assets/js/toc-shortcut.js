// Table-of-contents shortcut: Alt+C opens or closes the page's table of
// contents from anywhere in the page, and brings it into view when it opens.
// The summary's own access key "c" is removed so that the key has one meaning.
(function () {
  "use strict";

  function onKeyDown(event) {
    if (!event.altKey || event.ctrlKey || event.shiftKey) return;
    if (event.key !== "c" && event.key !== "C") return;
    // Consumed on every page, with or without a table of contents.
    event.preventDefault();
    event.stopImmediatePropagation();
    var toc = document.querySelector("details.toc");
    if (!toc) return;
    if (toc.open) {
      toc.open = false;
      return;
    }
    holdScrollAnchoring();
    toc.open = true;
    toc.scrollIntoView({ behavior: "smooth", block: "nearest" });
  }

  // While the table grows open above the viewport, the browser's scroll
  // anchoring would shift the page under the smooth scroll and stop it short
  // of the table. Anchoring is off until that scroll has ended.
  var anchorTimer = 0;

  function releaseScrollAnchoring() {
    clearTimeout(anchorTimer);
    document.removeEventListener("scrollend", releaseScrollAnchoring);
    document.documentElement.style.removeProperty("overflow-anchor");
  }

  function holdScrollAnchoring() {
    releaseScrollAnchoring();
    document.documentElement.style.setProperty("overflow-anchor", "none");
    document.addEventListener("scrollend", releaseScrollAnchoring);
    anchorTimer = setTimeout(releaseScrollAnchoring, 1500);
  }

  function start() {
    var summary = document.querySelector('details.toc > summary[accesskey="c"]');
    if (summary) summary.removeAttribute("accesskey");
    document.addEventListener("keydown", onKeyDown, true);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
