// Remembers the menu's sideways scroll; turns in-page links into smooth scrolls with history entries.
(function () {
  var menu = document.getElementById("menu");
  if (menu) {
    var stored = localStorage.getItem("menu-scroll-position");
    if (stored) menu.scrollLeft = parseInt(stored, 10);
    menu.onscroll = function () {
      localStorage.setItem("menu-scroll-position", menu.scrollLeft);
    };
  }
  document.querySelectorAll('a[href^="#"]').forEach(function (link) {
    link.addEventListener("click", function (event) {
      event.preventDefault();
      var id = link.getAttribute("href").slice(1);
      var name = id;
      try {
        name = decodeURIComponent(id);
      } catch (e) {
        // A stray "%" is not an escape: look the id up as written.
      }
      var target = document.getElementById(name);
      if (!target) return;
      var instant = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
      target.scrollIntoView({ behavior: instant ? "auto" : "smooth" });
      var page = location.pathname + location.search;
      if (id === "top") history.replaceState(null, "", page);
      else history.pushState(null, "", page + "#" + id);
    });
  });
})();
