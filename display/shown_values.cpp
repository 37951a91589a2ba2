/*
 * Reads back what a control holds and writes only when that differs; a failed read counts as a
 * difference, so the write still goes out. ShowMark alone writes without comparing.
 */
#include "display/shown_values.h"

#include <cmath>
#include <vector>

#include "platform/runtime.h"

namespace {

constexpr int kMaxPrecision = 15;

struct KnownPrecision {
    int panel;
    int control;
    int precision;
};

// Decimal places of an indicator, read once: they come with the panel and stay.
int PrecisionOf(int panel, int control) {
    static std::vector<KnownPrecision> known;
    for (const auto& k : known)
        if (k.panel == panel && k.control == control) return k.precision;
    int precision = -1;
    // A failed read is not remembered, so the next call asks the control again.
    if (GetCtrlAttribute(panel, control, ATTR_PRECISION, &precision) != 0) return -1;
    known.push_back({panel, control, precision});
    return precision;
}

}  // namespace

void ShowInt(int panel, int control, int value) {
    int shown = 0;
    if (GetCtrlVal(panel, control, &shown) == 0 && shown == value) return;
    SetCtrlVal(panel, control, value);
}

void ShowDouble(int panel, int control, double value) {
    double shown = 0.0;
    const int precision = PrecisionOf(panel, control);
    // Without a precision from 0 to 15 there is nothing to compare at, and the value is written.
    if (GetCtrlVal(panel, control, &shown) == 0 && precision >= 0 && precision <= kMaxPrecision) {
        // At precision 2, 1.231 and 1.234 both round to 123 and nothing is written; 1.236 gives
        // 124 and is.
        const double scale = std::pow(10.0, precision);
        if (std::round(value * scale) == std::round(shown * scale)) return;
    }
    SetCtrlVal(panel, control, value);
}

void ShowText(int panel, int control, const std::string& text) {
    std::string shown;
    if (GetCtrlVal(panel, control, &shown) == 0 && shown == text) return;
    SetCtrlVal(panel, control, text);
}

void ShowTextBgColour(int panel, int control, int colour) {
    int shown = 0;
    if (GetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, &shown) == 0 && shown == colour) return;
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, colour);
}

void ShowMark(int panel, int control, const char* mark) {
    SetCtrlAttribute(panel, control, ATTR_MARK_TEXT, std::string(mark));
}
