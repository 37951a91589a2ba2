// A record file read to be shown: opened for reading only, never changed.
#pragma once

#include <string>
#include <vector>

#include "recorder/record_format.h"

// Reads the record file at `path`. 0, or negative with a message for the user in *error
// (UTF-8): the file cannot be read, or it is no record file, naming the first line that
// does not fit, what that line must hold and what it holds.
int ReadRecordFile(const std::string& path, RecordHeader* header, std::vector<RecordRow>* rows,
                   std::string* error);
