// Page dates and the forms the site writes them in.
#pragma once

#include <compare>
#include <optional>
#include <string>

namespace lumaroc::site {

struct Date {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int offset_minutes = 0;  // east of UTC

  // Seconds since 0001-01-01 UTC: the order of instants.
  long long instant() const;
  auto operator<=>(const Date& o) const { return instant() <=> o.instant(); }
  bool operator==(const Date& o) const { return instant() == o.instant(); }
};

// "2002-06-07T08:00:00+08:00"; no date gives "0001-01-01T00:00:00Z".
std::string iso8601(const std::optional<Date>& d);
// "Fri, 07 Jun 2002 08:00:00 +0800"; no date gives the zero date.
std::string rfc1123(const std::optional<Date>& d);
// "2002-07-07 08:00:00 +0800 CST" (archive entry title).
std::string long_form(const Date& d);
// "2002年07月07日".
std::string chinese_form(const Date& d);

}  // namespace lumaroc::site
