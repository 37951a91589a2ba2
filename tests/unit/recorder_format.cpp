// The record file's text, byte for byte: single-byte micro signs, TAB columns, CR LF.
#include <gtest/gtest.h>

#include "recorder/record_format.h"

namespace {

// Compares the header, the rows and the number format with literal text, so a changed separator,
// line end or digit fails. The first six header lines are the same in each mode, and rs232Mode
// alone picks the column line after them.
TEST(RecordFormat, HeaderLinesByMode) {
    RecordHeader h;
    h.date = "12-13-2026";
    h.time = "04:05:06";
    h.timeIncrement = 0.1;
    h.sampleCount = 40000;
    h.umOffset = -250;
    h.umSlope = 2.5f;
    // The micro sign is the single byte B5, not a two-byte UTF-8 sequence. The hex escape ends
    // before the m because m is not a hex digit.
    const std::string common =
        "Date:\t12-13-2026\r\n"
        "Time:\t04:05:06\r\n"
        "Time-Increment[s]:\t0.1\r\n"
        "Number of Samples:\t40000\r\n"
        "Offset-Value [\xB5m]:\t-250\r\n"
        "Slope-Value [\xB5m/pixel]:\t2.5\r\n";
    // Modes 0 and 1 share one column line. Mode 2 drops the micrometre column, and mode 3 puts it
    // first and leaves out the two edge positions.
    const std::pair<int, const char*> columns[] = {
        {0, "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\tM-VAL[\xB5m]\r\n"},
        {1, "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\tM-VAL[\xB5m]\r\n"},
        {2, "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\r\n"},
        {3, "M-VAL[\xB5m]\tM-VALUE\tEDGES\r\n"},
    };
    for (const auto& [mode, names] : columns) {
        h.rs232Mode = mode;
        EXPECT_EQ(RecordHeaderText(h), common + names) << "mode " << mode;
    }
}

TEST(RecordFormat, Rows) {
    EXPECT_EQ(RecordRowText(4095, 1, 65535, 2, -123456), "4095\t1\t65535\t2\t-123456\r\n");
    EXPECT_EQ(RecordRowText(0, 0, 0, 0, 0), "0\t0\t0\t0\t0\r\n");
}

TEST(RecordFormat, ShortestNumbersThatReadBack) {
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"}, {1.0, "1"}, {2.5e-05, "2.5e-05"}, {0.001, "0.001"}, {-3.75, "-3.75"}};
    for (const auto& [value, text] : doubles) EXPECT_EQ(NumberText(value), text);
    // Widened to double, 0.1f is about 0.10000000149, so formatting it as a double would print
    // those extra digits.
    EXPECT_EQ(NumberText(0.1f), "0.1") << "a float is not written with a double's digits";
    EXPECT_EQ(NumberText(1.0f / 1024), "0.0009765625");
}

}  // namespace
