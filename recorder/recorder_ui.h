// Recorder panel helpers shared by the recording loop and the panel callbacks.
#pragma once

#include <string>

// Dims (1) or undims (0) what must not start while a recording runs: the RUN and VIDEO
// buttons of the main panel, the TEACH button of the Para2 panel and the start button
// (undimmed only while a sensor is connected).
void SetRecordingButtonsDimmed(int dimmed);
// Text of the RecorderStatusBox.
void SetRecorderStatus(const std::string& text);
// Colours and weight of the RecorderStatusBox text.
void SetRecorderStatusLook(int background, int textColour, int bold);
// Shows the record file's path in RecordFileBox: the file name stays in view however long
// the path, the whole path is the box's tooltip.
void ShowRecordFile(const std::string& path);
// The record file at start-up: "RECORD.DAT" in the default data folder (the program's
// directory when it can be written), shown in RecordFileBox.
void SetDefaultRecordFile();
