// Excerpts from what the page shows. The index copy of a page holds text
// for searching that the page never shows as body text (the table of
// contents, the pinyin as keyboards type it): each such run lies between
// the anchors "index-only-NAME" and "index-only-NAME-end", which the
// engine reports with their word positions. The widget hands every result
// to searchResultFromText, which builds the page's excerpt and its
// sections' excerpts again without those words, the way the engine builds
// them otherwise (the densest window of matched words, the matches
// marked), and never starts an excerpt inside a 【…】 label.

var SEARCH_INDEX_ONLY = /^index-only-(.+?)(-end)?$/;

// [start, end) word positions of the index-only runs.
function searchIndexOnlyRuns(anchors) {
  var starts = {};
  var runs = [];
  (anchors || []).forEach(function (a) {
    var m = SEARCH_INDEX_ONLY.exec(a.id || "");
    if (!m) return;
    if (!m[2]) starts[m[1]] = a.location;
    else if (Object.prototype.hasOwnProperty.call(starts, m[1])) runs.push([starts[m[1]], a.location]);
  });
  return runs;
}

function searchIsHidden(runs, at) {
  return runs.some(function (r) { return at >= r[0] && at < r[1]; });
}

// The densest window of `length` shown words within [from, to), as
// positions into `shown`; ties between neighbouring windows take the
// middle one, so a lone match sits mid-excerpt. With no shown match the
// window leads up to the first hidden one (a typed-pinyin match shows the
// printed pinyin line before it).
function searchWindowStart(shown, score, length, hits) {
  if (shown.length <= length) return 0;
  var sums = [0];
  shown.forEach(function (at, i) { sums.push(sums[i] + (score[at] || 0)); });
  if (sums[shown.length] === 0) {
    var first = hits.length ? Math.min.apply(null, hits.map(function (h) { return h.location; })) : 0;
    var before = shown.filter(function (at) { return at < first; }).length;
    return Math.max(0, Math.min(before - Math.ceil(length / 2), shown.length - length));
  }
  var best = -1;
  var bestAt = [];
  for (var i = 0; i + length <= shown.length; i++) {
    var sum = sums[i + length] - sums[i];
    if (sum > best) {
      best = sum;
      bestAt = [i];
    } else if (sum === best && bestAt[bestAt.length - 1] === i - 1) {
      bestAt.push(i);
    }
  }
  return bestAt[Math.floor(bestAt.length / 2)];
}

// A start inside a label moves back to the label's opening bracket.
function searchLabelStart(words, shown, start) {
  for (var i = start - 1; i >= 0 && i >= start - 12; i--) {
    var w = words[shown[i]];
    if (w.indexOf("】") >= 0) return start;
    if (w.indexOf("【") >= 0) return i;
  }
  return start;
}

// The page's words as the engine counts them, and how they join again.
function searchWords(content) {
  var zws = content.indexOf("\u200B") >= 0;
  return { words: zws ? content.split("\u200B") : content.split(/[\r\n\s]+/g), joiner: zws ? "" : " " };
}

// The excerpt of the words in [from, to) around `hits` (weighted
// locations), leaving out the hidden runs: { excerpt, plain_excerpt }.
function searchExcerpt(text, from, to, hits, runs, length) {
  var words = text.words;
  to = Math.min(to, words.length);
  var shown = [];
  for (var at = from; at < to; at++) if (!searchIsHidden(runs, at)) shown.push(at);
  var score = {};
  var marked = {};
  hits.forEach(function (h) {
    if (h.location < from || h.location >= to || searchIsHidden(runs, h.location)) return;
    score[h.location] = (score[h.location] || 0) + h.balanced_score;
    marked[h.location] = true;
  });
  var start = searchLabelStart(words, shown, searchWindowStart(shown, score, length, hits));
  var window = shown.slice(start, start + length);
  return {
    excerpt: window.map(function (at) { return marked[at] ? "<mark>" + words[at] + "</mark>" : words[at]; }).join(text.joiner).trim(),
    plain_excerpt: window.map(function (at) { return words[at]; }).join(text.joiner).trim()
  };
}

// The engine reports a phrase where it first occurs, which may be hidden
// (the table of contents comes before the body): the first shown run of
// words that spells the same text stands in for each hidden match (the
// body may cut it otherwise: a heading's text is one word).
function searchShownRepeats(words, runs, hits) {
  var norm = function (at) { return words[at].trim().toLowerCase(); };
  var hidden = hits.filter(function (h) { return searchIsHidden(runs, h.location); })
    .sort(function (a, b) { return a.location - b.location; });
  var groups = [];
  hidden.forEach(function (h) {
    var last = groups[groups.length - 1];
    if (last && h.location === last[last.length - 1].location + 1) last.push(h);
    else groups.push([h]);
  });
  var found = [];
  groups.forEach(function (group) {
    var target = group.map(function (h) { return norm(h.location); }).join("");
    var score = group[0].balanced_score;
    for (var at = 0; at < words.length; at++) {
      var spelt = "";
      var end = at;
      while (spelt.length < target.length && end < words.length && !searchIsHidden(runs, end)) spelt += norm(end++);
      if (spelt !== target) continue;
      for (var i = at; i < end; i++) found.push({ weight: group[0].weight, balanced_score: score, location: i });
      return;
    }
  });
  return found;
}

// The widget's processResult: the result with its excerpts built again.
// A section whose only matches are hidden words is no sub-result, but for
// the page's own first one (the widget shows the page's excerpt only beside
// it) when hidden words are all the page matched.
function searchResultFromText(result) {
  var text = searchWords(result.raw_content || "");
  var runs = searchIndexOnlyRuns(result.anchors);
  var length = searchEngineOptions.excerptLength;
  var hits = result.weighted_locations || [];
  var shownHit = hits.some(function (h) { return !searchIsHidden(runs, h.location); });
  var pageHits = shownHit ? hits : hits.concat(searchShownRepeats(text.words, runs, hits));
  var whole = searchExcerpt(text, 0, text.words.length, pageHits, runs, length);
  result.excerpt = whole.excerpt;
  result.plain_excerpt = whole.plain_excerpt;
  var headings = (result.anchors || [])
    .filter(function (a) { return /h\d/i.test(a.element) && a.text && /\S/.test(a.text); })
    .map(function (a) { return a.location; })
    .sort(function (a, b) { return a - b; });
  result.sub_results = (result.sub_results || []).filter(function (sub, i) {
    var from = sub.anchor ? sub.anchor.location : 0;
    var next = headings.filter(function (at) { return at > from; })[0];
    var to = next === undefined ? text.words.length : next;
    var own = (sub.weighted_locations || []).filter(function (h) { return !searchIsHidden(runs, h.location); });
    var page = !own.length && i === 0 && !sub.anchor && !shownHit;
    if (!own.length && !page) return false;
    var part = page ? whole : searchExcerpt(text, from, to, own, runs, length);
    sub.excerpt = part.excerpt;
    sub.plain_excerpt = part.plain_excerpt;
    sub.locations = own.map(function (h) { return h.location; });
    sub.weighted_locations = own;
    return true;
  });
  return result;
}
