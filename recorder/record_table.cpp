#include "recorder/record_table.h"

#include <charconv>

namespace {

// The rows hold these values in every mode (the column lines of modes 2 and 3 name
// fewer, and mode 3's in another order).
constexpr const char* kCsvTitles = "time [s],M-VALUE,E-LEFT,E-RIGHT,EDGES,M-VAL[\xC2\xB5m]\r\n";

// Twelve digits keep binary noise out of the text (0.3, not 0.30000000000000004).
std::string TimeText(double seconds) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 12);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool RowsFollowTheIncrement(const RecordHeader& header) {
    return header.rs232Mode == 0 && header.timeIncrement > 0;
}

double RowSeconds(const RecordHeader& header, size_t number) {
    return static_cast<double>(number) * header.timeIncrement;
}

std::string RecordCsvText(const RecordHeader& header, const std::vector<RecordRow>& rows) {
    const bool timed = RowsFollowTheIncrement(header);
    std::string csv = kCsvTitles;
    for (size_t n = 0; n < rows.size(); ++n) {
        if (timed) csv += TimeText(RowSeconds(header, n + 1));
        const RecordRow& r = rows[n];
        for (const int32_t value :
             {r.measValue, r.leftEdge, r.rightEdge, r.edgeCount, r.calibratedValue}) {
            csv += ',';
            csv += std::to_string(value);
        }
        csv += "\r\n";
    }
    return csv;
}
