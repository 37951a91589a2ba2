#include "recorder/record_statistics.h"

#include "platform/files.h"

namespace {

constexpr int kNoRecordFile = -2;

}  // namespace

void AddRecordRows(const std::vector<RecordRow>& rows, stats::Statistics* positions,
                   stats::Statistics* millimetres) {
    positions->Reset();
    millimetres->Reset();
    for (const RecordRow& row : rows) {
        if (row.edgeCount == 0) {
            positions->AddNoObject();
            millimetres->AddNoObject();
            continue;
        }
        positions->Add(row.measValue);
        millimetres->Add(row.calibratedValue / 1000.0);
    }
}

int LoadRecordStatistics(const std::string& path, stats::Statistics* positions,
                         stats::Statistics* millimetres, std::string* error) {
    positions->Reset();
    millimetres->Reset();
    std::string text;
    if (const int read = ReadWholeFile(path, &text); read < 0) {
        *error = "cannot read " + path;
        return read;
    }
    RecordHeader header;
    std::vector<RecordRow> rows;
    int badLine = 0;
    if (!ParseRecordText(text, &header, &rows, &badLine)) {
        *error = path + " is no record file (line " + std::to_string(badLine) + ")";
        return kNoRecordFile;
    }
    AddRecordRows(rows, positions, millimetres);
    return 0;
}
