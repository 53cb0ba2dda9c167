// Adds a copy button to every code block; the done label shows only after a copy that worked.
(function () {
  var traditional = /^zh-(tw|hant|hk)/i.test(document.documentElement.lang);
  var label = traditional ? "複製" : "复制";
  var doneLabel = traditional ? "已複製！" : "已复制！";

  document.querySelectorAll("pre > code").forEach(function (code) {
    var pre = code.parentNode;
    var button = document.createElement("button");
    button.classList.add("copy-code");
    button.textContent = label;

    function done() {
      button.textContent = doneLabel;
      setTimeout(function () {
        button.textContent = label;
      }, 2000);
    }

    function copyBySelection() {
      var selection = window.getSelection();
      var range = document.createRange();
      range.selectNodeContents(code);
      selection.addRange(range);
      try {
        if (document.execCommand("copy")) done();
      } catch (e) {
        // The label stays as it is.
      }
      selection.removeRange(range);
    }

    button.addEventListener("click", function () {
      if (navigator.clipboard) navigator.clipboard.writeText(code.textContent).then(done, copyBySelection);
      else copyBySelection();
    });

    var holder = pre.parentNode;
    var table = code;
    for (var i = 0; i < 5 && table; i++) table = table.parentNode;
    if (holder.classList.contains("highlight")) {
      holder.appendChild(button);
    } else if (holder.parentNode.firstChild === holder) {
      // The line-number cell of a numbered listing: no button.
    } else if (table && table.nodeName === "TABLE") {
      table.appendChild(button);
    } else {
      pre.appendChild(button);
    }
  });
})();
