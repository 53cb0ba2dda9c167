// The archive's body; see archive.h.
#include "render/archive.h"

#include <algorithm>
#include <vector>

#include "model/urls.h"
#include "text/html.h"
#include "text/links.h"

namespace lumaroc::site {

namespace {

// One month of a year: newest[from, to) share it.
void archive_month(Html& body, const LanguageSite& ls, const std::string& y,
                   const std::vector<const Monograph*>& newest, std::size_t from, std::size_t to) {
  // Months are numbered from 1 but the name table from 0, so March (3) reads months[2]. A month
  // outside the table would index past its end, and an empty range would have no newest[from] to
  // read.
  const auto& mname = ls.lang.months[static_cast<std::size_t>(newest[from]->date.month - 1)];
  // The year is part of the id because the same month name recurs in other years. The id is
  // written as it stands, while the link to it goes through encode_fragment.
  const auto id = y + "-" + mname;
  body.open("div", {{"class", "archive-month"}}).nl();
  body.open("h3", {{"class", "archive-month-header"}, {"id", id}});
  body.element("a", {{"class", "archive-header-link"}, {"href", "#" + encode_fragment(id)}}, mname);
  body.element("sup", {{"class", "archive-count"}}, "\u00A0" + std::to_string(to - from)).close("h3").nl();
  body.open("div", {{"class", "archive-posts"}}).nl();
  for (std::size_t k = from; k < to; ++k) {
    const auto* m = newest[k];
    body.open("div", {{"class", "archive-entry"}}).nl();
    body.element("h3", {{"class", "archive-entry-title entry-hint-parent"}}, m->title).nl();
    body.open("div", {{"class", "archive-meta"}})
        .element("span", {{"title", long_form(m->date)}}, chinese_form(m->date))
        .close("div")
        .nl();
    body.open("a", {{"class", "entry-link"}, {"aria-label", "post link to " + m->title},
                    {"href", encode_link(monograph_url(ls.lang.code, *m))}}).close("a").nl();
    body.close("div").nl();
  }
  body.close("div").nl().close("div").nl();
}

// One year of the archive: newest[from, to) share its year.
void archive_year(Html& body, const LanguageSite& ls, const std::vector<const Monograph*>& newest,
                  std::size_t from, std::size_t to) {
  const auto y = std::to_string(newest[from]->date.year);
  body.open("div", {{"class", "archive-year"}}).nl();
  body.open("h2", {{"class", "archive-year-header"}, {"id", y}});
  body.element("a", {{"class", "archive-header-link"}, {"href", "#" + y}}, y);
  body.element("sup", {{"class", "archive-count"}}, "\u00A0" + std::to_string(to - from)).close("h2").nl();
  // Walks the year in runs of equal month: j jumps to month_end, the first entry of the next run.
  // This relies on the sorted order, since a month split in two would yield two headings with one
  // id.
  for (std::size_t j = from; j < to;) {
    const int month = newest[j]->date.month;
    std::size_t month_end = j;
    while (month_end < to && newest[month_end]->date.month == month) ++month_end;
    archive_month(body, ls, y, newest, j, month_end);
    j = month_end;
  }
  body.close("div").nl();
}

}  // namespace

// Sorts pointers to the monographs and cuts the result into runs of one year, which archive_year
// cuts again by month. With years 2024, 2024, 2023 the ranges are [0, 2) and [2, 3). No monographs
// give an empty body.
std::string archive_html(const LanguageSite& ls) {
  std::vector<const Monograph*> newest;
  for (const auto& m : ls.monographs) newest.push_back(&m);
  // Equal dates fall back to the higher order first, and full ties keep their order in
  // ls.monographs, so the output is repeatable.
  std::stable_sort(newest.begin(), newest.end(), [](const Monograph* a, const Monograph* b) {
    return a->date != b->date ? a->date > b->date : a->order > b->order;
  });
  Html body;
  for (std::size_t i = 0; i < newest.size();) {
    const int year = newest[i]->date.year;
    std::size_t year_end = i;
    while (year_end < newest.size() && newest[year_end]->date.year == year) ++year_end;
    archive_year(body, ls, newest, i, year_end);
    i = year_end;
  }
  return body.take();
}

}  // namespace lumaroc::site
