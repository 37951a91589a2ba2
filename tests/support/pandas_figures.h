// What pandas makes of a record file: mean, std(ddof=1), min and max of the positions
// (M-VALUE) and of the calibrated values in mm (M-VAL[um] / 1000), rows with an edge only.
#pragma once

#include <cstdint>
#include <string>

namespace lt::testing {

struct ColumnFigures {
    double mean = 0, s = 0, min = 0, max = 0;
};

struct PandasFigures {
    bool read = false;
    std::string output;  // what python printed, for a failure's message
    uint64_t found = 0;  // rows with an edge
    uint64_t noObject = 0;
    ColumnFigures positions;
    ColumnFigures millimetres;
};

PandasFigures PandasRecordFigures(const std::string& path);

}  // namespace lt::testing
