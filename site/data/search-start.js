document.addEventListener("DOMContentLoaded", function () {
  var lang = (document.documentElement.lang || "zh").toLowerCase().replace("_", "-");
  var hant = lang.indexOf("zh-tw") >= 0 || lang.indexOf("zh-hant") >= 0 || lang.indexOf("zh-hk") >= 0;
  var t = hant ? {
    placeholder: "搜尋...", searching: "搜尋中...", zero_results: "未找到 [SEARCH_TERM]",
    total_zero_results: "未找到結果", one_result: "[COUNT] 條結果", many_results: "[COUNT] 條結果",
    filters_label: "篩選器", clear_search: "清除", load_error: "搜尋服務載入失敗，請重新整理頁面再試。"
  } : {
    placeholder: "搜索...", searching: "搜索中...", zero_results: "没有找到 [SEARCH_TERM]",
    total_zero_results: "没有找到结果", one_result: "[COUNT] 条结果", many_results: "[COUNT] 条结果",
    filters_label: "筛选器", clear_search: "清除", load_error: "搜索服务加载失败，请刷新页面重试。"
  };
  var labels = hant ? { category: "分類", tag: "標籤", series: "系列" }
                    : { category: "分类", tag: "标签", series: "系列" };
  var english = { Category: "category", Tag: "tag", Series: "series" };
  var box = document.getElementById("search");
  if (!box) return;
  if (typeof PagefindUI === "undefined") {
    var p = document.createElement("p");
    p.textContent = t.load_error;
    p.style.cssText = "text-align:center;padding:2rem;color:var(--theme-secondary, #888)";
    box.replaceChildren(p);
    return;
  }
  new PagefindUI({
    element: "#search", showSubResults: true, showImages: false, showEmptyFilters: false,
    openFilters: ["category", "series", "tag"], translations: t,
    // The index holds each Han character as a word: cut the query alike,
    // and look up one run of letters and digits with Han in it as a phrase.
    processTerm: function (q) {
      var cut = q.replace(/(\p{Script=Han})(?=\p{Script=Han})/gu, "$1 ").trim();
      return /^[\p{L}\p{N}]+$/u.test(q.trim()) && /\p{Script=Han}/u.test(q) ? "\"" + cut + "\"" : cut;
    }
  });
  var observer = new MutationObserver(function () {
    var groups = document.querySelectorAll("[data-filter]");
    var ready = 0, pending = 0;
    if (groups.length) {
      groups.forEach(function (g) {
        var label = labels[g.getAttribute("data-filter")];
        if (!label) return;
        var s = g.querySelector("summary");
        if (!s) { pending++; return; }
        ready++;
        if (s.textContent.trim() !== label) { s.textContent = label; pending++; }
      });
    } else {
      box.querySelectorAll(".pagefind-ui summary").forEach(function (s) {
        var key = english[s.textContent.trim()];
        if (!key) return;
        s.textContent = labels[key];
        ready++; pending++;
      });
    }
    if (ready > 0 && pending === 0) observer.disconnect();
  });
  observer.observe(box, { childList: true, subtree: true });
});
