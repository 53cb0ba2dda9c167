// Shows the back-to-top link once the page has scrolled more than one window height.
(function () {
  var link = document.getElementById("top-link");
  if (!link) return;
  window.onscroll = function () {
    var limit = window.innerHeight;
    if (document.body.scrollTop > limit || document.documentElement.scrollTop > limit) link.classList.remove("hidden");
    else link.classList.add("hidden");
  };
})();
