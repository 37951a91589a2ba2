// OPEN RECORDING..., the one action of the recorder panel and the statistics view: a
// record file replayed in the replay view, its figures in the statistics view. The file
// is only read.
#pragma once

#include <string>

int CC_BTNOpenRecording(int panel, int control, int event);
// What the action does once the file is chosen. False, after a message naming the first
// line that does not fit, when the file cannot be read or is no record file; nothing
// shown changes then.
bool OpenRecordingFile(const std::string& path);
