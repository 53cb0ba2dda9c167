// Applies a stored dark theme before the first paint.
if (localStorage.getItem("pref-theme") === "dark") document.documentElement.setAttribute("data-theme", "dark");
