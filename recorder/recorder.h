// The data recorder: series of measurements into tab-separated text files.
#pragma once

#include <cstdint>
#include <string>

#include "link/link_state.h"

// How a recording ended (the value left in stopRequest).
enum RecorderStopCode : int32_t {
    kRecordStopped = 1,     // stop button, or any other callback that set stopRequest
    kRecordCompleted = 2,   // the sample count was reached
    kRecordTimeout = 3,     // RS-232 mode 0: no reply within the time-out
    kRecordWriteError = 4,  // the record file could not be written
    kRecordPortLost = 5,    // the sensor's port went away
};

inline constexpr int kMaxRecordSamples = 32000;
// Increment of the modes in which the sensor sends on its own: how often the loop
// looks for a received recorder frame.
inline constexpr double kStreamIncrement = 0.01;
// A time increment of exactly this many seconds opens the X-FLASH service function.
inline constexpr double kServiceIncrement = 8146.0;

// The record file's path (start-up sets it to the program's directory + "RECORD.DAT").
inline std::string& recordFilePath = recordPath;

int CC_PICBTNrecfile(int panel, int control, int event);
int CC_CBTNStartRecord(int panel, int control, int event);
int CC_PICBTNStopRecord(int panel, int control, int event);
int CC_DROPrs232mode(int panel, int control, int event);
int CC_NUMsample(int panel, int control, int event);
int CC_NUMinctime(int panel, int control, int event);

// What shows a recording's figures once it has ended with rows in recordFilePath (the
// window's statistics view). None by default.
extern void (*recordingEnded)();

// Copies the payload of a recorder reply (replyWords) into the display state.
void DecodeRecorderSample();
// Writes the file header for RS-232 mode `mode`; negative when the file cannot be written.
int WriteRecordHeader(int mode);
// Appends one row of the display state; negative when the file cannot be written.
int AppendRecordRow();
// Shows `seconds` as days, hours, minutes and seconds in the duration indicators.
void ShowDuration(long seconds);

// Where the date and time texts of a recording come from: the runtime's DateStr and
// TimeStr unless replaced (tests fix them to compare files byte for byte). nullptr
// restores the runtime's.
using ClockTextSource = std::string (*)();
void SetRecorderClockTexts(ClockTextSource date, ClockTextSource time);
std::string RecorderDateText();
std::string RecorderTimeText();
