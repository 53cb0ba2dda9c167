// ICU collation of taxonomy terms; see collate.h.
#include "load/collate.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>

namespace lumaroc::site {

// Wraps an ICU collator in a handle whose copies share one Impl, so the ICU object lives until the
// last copy goes. A Collator comes only from open, which gives nothing if ICU fails. Sorting goes
// through compare, which settles ties by bytes.
struct Collator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

std::optional<Collator> Collator::open(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
  if (U_FAILURE(status) || !c) return std::nullopt;
  auto impl = std::make_shared<Impl>();
  impl->collator = std::move(c);
  return Collator(std::move(impl));
}

int Collator::compare(const std::string& a, const std::string& b) const {
  UErrorCode status = U_ZERO_ERROR;
  const auto r = impl_->collator->compareUTF8(a, b, status);
  // When ICU reports a failure, byte order stands in, so the caller still gets -1, 0 or 1.
  if (U_FAILURE(status)) return a < b ? -1 : a == b ? 0 : 1;
  if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  return a < b ? -1 : a == b ? 0 : 1;  // equal by collation: keep a total order
}

void Collator::sort(std::vector<std::string>& items) const {
  std::stable_sort(items.begin(), items.end(), [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
}

}  // namespace lumaroc::site
