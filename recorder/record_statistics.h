// The statistics of a record file: its positions (M-VALUE) and its calibrated values in
// mm (M-VAL[um] / 1000); rows with no edge (EDGES 0) are counted apart.
#pragma once

#include <string>
#include <vector>

#include "recorder/record_format.h"
#include "stats/statistics.h"

// Starts both over and adds the rows.
void AddRecordRows(const std::vector<RecordRow>& rows, stats::Statistics* positions,
                   stats::Statistics* millimetres);
// Reads the record file at `path` into both (after a Reset). 0, or negative with the
// reason in *error (cannot be read, no record file); the statistics are then left empty.
int LoadRecordStatistics(const std::string& path, stats::Statistics* positions,
                         stats::Statistics* millimetres, std::string* error);
