/*
 * Converts between a control's numbers and its text without keeping state: one function rounds and
 * limits, one formats, one parses strictly.
 */
#include "platform/control_rules.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace lt::platform {

double IndicatorValue(double v, int decimals, double minimum, double maximum) {
    if (std::isnan(v)) v = 0.0;
    const double scale = std::pow(10.0, decimals);
    // With 1 decimal, 1.26 becomes 12.6, 13, then 1.3; if scaling overflows, the unrounded value
    // is clamped instead.
    const double rounded = std::round(v * scale) / scale;
    // + 0.0 turns a negative zero into zero.
    return std::clamp(std::isfinite(rounded) ? rounded : v, minimum, maximum) + 0.0;
}

std::string NumberText(double v, int precision, bool integral) {
    // The largest double has 309 digits before the point, so sign, point and 88 decimals still
    // fit; snprintf cuts off more.
    char text[400];
    if (precision >= 0)
        std::snprintf(text, sizeof text, "%.*f", precision, v);
    else if (integral)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

bool ParseNumber(const std::string& text, double* v) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && blank(*first)) ++first;
    while (last > first && blank(last[-1])) --last;
    // from_chars rejects a leading plus, so one is skipped, but "+-5" keeps its plus and fails.
    if (first + 1 < last && first[0] == '+' && first[1] != '-') ++first;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || first == last) return false;
    *v = parsed;
    return true;
}

}  // namespace lt::platform
