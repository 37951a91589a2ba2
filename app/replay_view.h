// The replay view: a record file's measurement values in a window of their own, over the
// recording's time where the file keeps it, else over the row number.
#pragma once

#include <string>
#include <vector>

#include "recorder/record_format.h"

// Shows the rows of the record file `fileName` (its name for the title) in the replay
// window and brings the window up.
void ShowReplay(const std::string& fileName, const RecordHeader& header,
                const std::vector<RecordRow>& rows);
