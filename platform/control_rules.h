// How controls hold the numbers and texts the logic gives them, in plain C++: the window's
// runtime and the headless one keep values by these rules, so that the logic sees the
// same control in lt-cli and the fuzzer as in the window.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace lt::platform {

// A number as a whole number of type Int: half away from zero, NaN as 0, held in Int's
// range (GetCtrlVal into an int, a short, an unsigned short; integer controls).
template <typename Int = int>
Int RoundedTo(double v) {
    if (std::isnan(v)) return 0;
    const double lo = std::numeric_limits<Int>::min(), hi = std::numeric_limits<Int>::max();
    return static_cast<Int>(std::lround(std::clamp(v, lo, hi)));
}

// An indicator's value: NaN as 0, rounded to `decimals`, held in [minimum, maximum], and
// never a negative zero ("-0.0" is no reading).
double IndicatorValue(double v, int decimals, double minimum, double maximum);

// A number shown by a text control: with `precision` decimals when it has one (>= 0), as a
// whole number when set as an integer, else with up to 12 significant digits.
std::string NumberText(double v, int precision, bool integral);

// A text taken as a number: the whole text but for blanks around it; false when it is
// none ("12 mm" is none).
bool ParseNumber(const std::string& text, double* v);

}  // namespace lt::platform
