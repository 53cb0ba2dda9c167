// Date forms; see dates.h.
#include "model/dates.h"

#include <cstdio>
#include <cstdlib>

namespace lumaroc::site {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(int y, int m, int d) {
  // January and February count as months of the year before, so a leap day falls at the end of the
  // shifted year.
  y -= m <= 2;
  // Rounds towards minus infinity where plain division would not: y = -1 gives (-1 - 399) / 400 =
  // -1.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Months run from March as 0: April gives (153 + 2) / 5 = 31 days before it.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make 400 years. 1970-01-01 has era 4 and doe 135080, and 584388 + 135080 - 719468
  // = 0.
  return era * 146097 + doe - 719468;
}

std::string offset(int minutes, bool colon) {
  char buf[16];
  // The sign is written apart, so -330 becomes -05:30.
  const int a = std::abs(minutes);
  std::snprintf(buf, sizeof buf, colon ? "%c%02d:%02d" : "%c%02d%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
  return buf;
}

}  // namespace

// Counts from 1970-01-01 UTC, negative before it. Taking the offset away makes 08:00 at +08:00
// equal to 00:00 UTC.
long long Date::instant() const {
  return days_from_civil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second -
         offset_minutes * 60LL;
}

std::string iso8601(const std::optional<Date>& d) {
  if (!d) return "0001-01-01T00:00:00Z";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d->year, d->month, d->day, d->hour, d->minute,
                d->second);
  return buf + offset(d->offset_minutes, true);
}

std::string rfc1123(const std::optional<Date>& d) {
  if (!d) return "Mon, 01 Jan 0001 00:00:00 +0000";
  static const char* days[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // 1970-01-01 was a Thursday
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long long n = days_from_civil(d->year, d->month, d->day);
  // % keeps the sign in C++: day -1 gives 6, Wed, instead of a negative index.
  const auto wd = static_cast<int>(((n % 7) + 7) % 7);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d ", days[wd], d->day, months[d->month - 1], d->year,
                d->hour, d->minute, d->second);
  return buf + offset(d->offset_minutes, false);
}

std::string long_form(const Date& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d ", d.year, d.month, d.day, d.hour, d.minute, d.second);
  std::string zone = offset(d.offset_minutes, false);
  // The zone's abbreviation as China Standard Time is the one this site's
  // dates carry; other offsets repeat the number.
  return buf + zone + " " + (d.offset_minutes == 480 ? std::string("CST") : zone);
}

std::string chinese_form(const Date& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日", d.year, d.month, d.day);
  return buf;
}

}  // namespace lumaroc::site
