// The text of a record file: header lines and sample rows, exactly as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A row as read back: the five values in the order they are written.
struct RecordRow {
    int32_t measValue = 0;
    int32_t leftEdge = 0;
    int32_t rightEdge = 0;
    int32_t edgeCount = 0;
    int32_t calibratedValue = 0;
};

// Reads the text of a record file: the six header lines (by their labels), the column
// names and the rows. False when it is no record file; *badLine is then the number
// (1-based) of the first line that does not fit.
bool ParseRecordText(std::string_view text, RecordHeader* header, std::vector<RecordRow>* rows,
                     int* badLine);
// What line `number` (1-based) of a record file must hold, in words, for a message about a
// line that does not fit ("Time-Increment[s]:" and a number; five whole numbers...). Its
// label's micro sign is the single byte 0xB5, as in the file.
std::string RecordLineWanted(int number);
