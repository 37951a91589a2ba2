// The text of a record file: header lines and sample rows, exactly as written.
#pragma once

#include <cstdint>
#include <string>

struct RecordHeader {
    std::string date;
    std::string time;
    double timeIncrement = 0.0;
    uint16_t sampleCount = 0;  // as set (a count above 32767 is no negative number)
    int32_t umOffset = 0;
    float umSlope = 0.0f;  // micrometres per position
    int rs232Mode = 0;
};

// Lines 1 to 7: date, time, increment, count, offset, slope, column names. The texts are
// single-byte (0xB5 for the micro sign) and every line ends with CR LF.
std::string RecordHeaderText(const RecordHeader& header);
// One row: five decimal integers separated by TAB, CR LF.
std::string RecordRowText(uint16_t measValue, uint16_t leftEdge, uint16_t rightEdge,
                          uint16_t edgeCount, int32_t calibratedValue);
// Shortest decimal text that reads back as the same value ("0.1", "1", "2.5e-05").
std::string NumberText(double value);
std::string NumberText(float value);
