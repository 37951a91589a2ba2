// A record file written again as a CSV table that other tools read without being told
// the record file's quirks.
#pragma once

#include <string>
#include <vector>

#include "recorder/record_format.h"

// Whether the header's time increment is the time between the rows: only a recording
// the PC asked for sample by sample (its increment above 0) keeps that schedule; with
// the sensor sending on its own the rows come as frames arrive.
bool RowsFollowTheIncrement(const RecordHeader& header);
// Where they do: row `number` (from 1) was due `number` increments after the header's
// start time, in seconds.
double RowSeconds(const RecordHeader& header, size_t number);

// UTF-8 CSV, CR LF: one header row naming all six columns (time [s], then the five row
// values by what they hold, also where a mode's column line names fewer), one row per
// sample. The time is the row's number (from 1) times the increment, the seconds since
// the header's start time; empty where the rows do not follow the increment.
std::string RecordCsvText(const RecordHeader& header, const std::vector<RecordRow>& rows);
