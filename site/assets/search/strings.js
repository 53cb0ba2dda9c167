// Texts of the search page in the two scripts of Chinese: the strings handed
// to the search widget and the filter headings that replace its English ones.
var searchStrings = {
  hans: {
    widget: {
      placeholder: "搜索...",
      searching: "搜索中...",
      zero_results: "没有找到 [SEARCH_TERM]",
      total_zero_results: "没有找到结果",
      one_result: "[COUNT] 条结果",
      many_results: "[COUNT] 条结果",
      filters_label: "筛选器",
      clear_search: "清除",
      load_error: "搜索服务加载失败，请刷新页面重试。"
    },
    filters: { category: "分类", tag: "标签", series: "系列" }
  },
  hant: {
    widget: {
      placeholder: "搜尋...",
      searching: "搜尋中...",
      zero_results: "未找到 [SEARCH_TERM]",
      total_zero_results: "未找到結果",
      one_result: "[COUNT] 條結果",
      many_results: "[COUNT] 條結果",
      filters_label: "篩選器",
      clear_search: "清除",
      load_error: "搜尋服務載入失敗，請重新整理頁面再試。"
    },
    filters: { category: "分類", tag: "標籤", series: "系列" }
  }
};

// The texts for a page language tag: Traditional for zh-TW, zh-Hant and
// zh-HK in any spelling (zh_TW, zh-Hant-TW, ...), Simplified otherwise.
function searchStringsFor(lang) {
  var tag = (lang || "zh").toLowerCase().replace("_", "-");
  var hant = tag.indexOf("zh-tw") >= 0 || tag.indexOf("zh-hant") >= 0 || tag.indexOf("zh-hk") >= 0;
  return hant ? searchStrings.hant : searchStrings.hans;
}
