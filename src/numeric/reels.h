// The quiet NaN that stands for a missing or undefined value.
#pragma once
#include <limits>
#include <numbers>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double PI = std::numbers::pi;
inline constexpr double deuxPi = 2 * std::numbers::pi;
