#pragma once
// Truncation toward zero of the pages' floating-point results into integers, saturating where a
// plain conversion would be undefined: a value beyond the type's range gives the nearest end of
// it, NaN gives 0. Within the range the result is the plain conversion's.

#include <cmath>
#include <limits>
#include <type_traits>

namespace pages {

template <typename Integer>
Integer TruncateSaturated(double value) {
  static_assert(std::is_integral_v<Integer>, "truncation into an integer type");
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  // Both ends are exact doubles for the 32-bit types; for 64-bit ones the maximum rounds up to a
  // power of two, which the comparison then also catches.
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

}  // namespace pages
