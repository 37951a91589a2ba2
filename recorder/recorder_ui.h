// Recorder panel helpers shared by the recording loop and the panel callbacks.
#pragma once

#include <string>

// Dims (1) or undims (0) what must not start while a recording runs: the RUN and VIDEO
// buttons of the main panel, the TEACH button of the Para2 panel and the start button.
void SetRecordingButtonsDimmed(int dimmed);
// Text of the RecorderStatusBox.
void SetRecorderStatus(const std::string& text);
// Colours and weight of the RecorderStatusBox text.
void SetRecorderStatusLook(int background, int textColour, int bold);
