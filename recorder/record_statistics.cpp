/*
 * Fills two statistics from the same rows, one of raw positions and one in millimetres, so that
 * both count the same samples.
 */
#include "recorder/record_statistics.h"

#include "recorder/record_read.h"

void AddRecordRows(const std::vector<RecordRow>& rows, stats::Statistics* positions,
                   stats::Statistics* millimetres) {
    positions->Reset();
    millimetres->Reset();
    for (const RecordRow& row : rows) {
        // The values of a row without an edge are left out of both.
        if (row.edgeCount == 0) {
            positions->AddNoObject();
            millimetres->AddNoObject();
            continue;
        }
        positions->Add(row.measValue);
        // Dividing by 1000.0 keeps the fraction: 12345 becomes 12.345.
        millimetres->Add(row.calibratedValue / 1000.0);
    }
}

int LoadRecordStatistics(const std::string& path, stats::Statistics* positions,
                         stats::Statistics* millimetres, std::string* error) {
    // AddRecordRows resets too, but is not reached when the read fails.
    positions->Reset();
    millimetres->Reset();
    RecordHeader header;
    std::vector<RecordRow> rows;
    if (const int read = ReadRecordFile(path, &header, &rows, error); read < 0) return read;
    AddRecordRows(rows, positions, millimetres);
    return 0;
}
