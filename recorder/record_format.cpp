/*
 * Turns recording settings and samples into the text of a record file. Numbers with a fraction go
 * through std::to_chars, which ignores the locale, so the decimal sign is a point on every system.
 */
#include "recorder/record_format.h"

#include <charconv>

namespace {

constexpr const char* kLineEnd = "\r\n";

template <typename T>
std::string ShortestText(T value) {
    // Room enough for the shortest form of a float or double. to_chars writes no terminating zero,
    // so the end comes from `result.ptr`.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Column names by RS-232 mode; the rows hold five values in every mode.
const char* ColumnNames(int mode) {
    switch (mode) {
        case 2:
            return "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\r\n";
        case 3:
            return "M-VAL[\xB5m]\tM-VALUE\tEDGES\r\n";
        default:
            return "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\tM-VAL[\xB5m]\r\n";
    }
}

}  // namespace

std::string NumberText(double value) {
    return ShortestText(value);
}

// Kept apart from the double overload: 0.1f gives "0.1", while widened to double it would give
// "0.10000000149011612".
std::string NumberText(float value) {
    return ShortestText(value);
}

std::string RecordHeaderText(const RecordHeader& h) {
    std::string text;
    text += "Date:\t" + h.date + kLineEnd;
    text += "Time:\t" + h.time + kLineEnd;
    text += "Time-Increment[s]:\t" + NumberText(h.timeIncrement) + kLineEnd;
    text += "Number of Samples:\t" + std::to_string(h.sampleCount) + kLineEnd;
    // The hex escape ends before the `m`, which is no hex digit.
    text += "Offset-Value [\xB5m]:\t" + std::to_string(h.umOffset) + kLineEnd;
    text += "Slope-Value [\xB5m/pixel]:\t" + NumberText(h.umSlope) + kLineEnd;
    text += ColumnNames(h.rs232Mode);
    return text;
}

std::string RecordRowText(uint16_t measValue, uint16_t leftEdge, uint16_t rightEdge,
                          uint16_t edgeCount, int32_t calibratedValue) {
    std::string row;
    for (const int32_t v :
         {int32_t{measValue}, int32_t{leftEdge}, int32_t{rightEdge}, int32_t{edgeCount}}) {
        // Widened to 32 bits, a reading of 65535 stays positive.
        row += std::to_string(v);
        row += '\t';
    }
    row += std::to_string(calibratedValue);
    row += kLineEnd;
    return row;
}
