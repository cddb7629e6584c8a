// Conversion of reals to integers with a defined result for every double.
// A plain cast of NaN, an infinity or an out-of-range value is undefined
// behaviour in C++: every rounding or truncation of the program goes here.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace entier {

// Saturating conversion of an already integral-valued double.
template <class I>
constexpr I sature(double v, I siNaN) {
  if (std::isnan(v)) return siNaN;
  constexpr double bas = static_cast<double>(std::numeric_limits<I>::min());
  // max()+1 is a power of two, exactly representable.
  constexpr double haut = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
  if (v < bas) return std::numeric_limits<I>::min();
  if (v >= haut) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

}  // namespace entier

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4). NaN gives siNaN;
// values beyond the range saturate.
inline int arrondiEntier(double v, int siNaN = 0) {
  return entier::sature<int>(std::nearbyint(v), siNaN);
}
inline int64_t arrondiEntier64(double v, int64_t siNaN = 0) {
  return entier::sature<int64_t>(std::nearbyint(v), siNaN);
}
// Truncation toward zero. NaN gives siNaN; values beyond the range saturate.
inline int tronqueEntier(double v, int siNaN = 0) {
  return entier::sature<int>(std::trunc(v), siNaN);
}
inline int64_t tronqueEntier64(double v, int64_t siNaN = 0) {
  return entier::sature<int64_t>(std::trunc(v), siNaN);
}
// Nearest integer, halves away from zero (Delphi's Round is to even: use
// arrondiEntier for that; this one serves the places that round text).
inline int64_t arrondiLoinDeZero64(double v, int64_t siNaN = 0) {
  return entier::sature<int64_t>(std::round(v), siNaN);
}
// Floor as an integer (Delphi's Floor), with the same defined results.
inline int plancherEntier(double v, int siNaN = 0) {
  return entier::sature<int>(std::floor(v), siNaN);
}
