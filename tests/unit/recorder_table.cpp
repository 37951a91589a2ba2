// A record file written as CSV: every column named in every mode, the time only where the
// rows keep the increment's schedule.
#include <gtest/gtest.h>

#include "recorder/record_format.h"
#include "recorder/record_table.h"

namespace {

RecordHeader Header(int mode, double increment) {
    RecordHeader h;
    h.timeIncrement = increment;
    h.rs232Mode = mode;
    return h;
}

TEST(RecordTable, EveryModeGivesAllSixColumnsAndTheTimeOnlyWherePaced) {
    const std::vector<RecordRow> rows = {{100, 90, 110, 2, -1234}, {65535, 0, 1, 3, 7}};
    const struct {
        int mode;
        double increment;
        const char* times[2];
    } cases[] = {
        {0, 0.1, {"0.1", "0.2"}},  // the PC asks at the increment
        {0, 0.0, {"", ""}},        // as fast as the line goes
        {2, 0.5, {"", ""}},        // the sensor sends; the header holds the panel's value
        {3, 0.5, {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(RecordCsvText(Header(c.mode, c.increment), rows),
                  "time [s],M-VALUE,E-LEFT,E-RIGHT,EDGES,M-VAL[\xC2\xB5m]\r\n" +
                      std::string(c.times[0]) + ",100,90,110,2,-1234\r\n" + c.times[1] +
                      ",65535,0,1,3,7\r\n");
    }
}

TEST(RecordTable, TimesHaveNoBinaryNoise) {
    const std::vector<RecordRow> rows(3);
    const std::string csv = RecordCsvText(Header(0, 0.1), rows);
    EXPECT_NE(csv.find("\r\n0.3,"), std::string::npos) << csv;
}

}  // namespace
