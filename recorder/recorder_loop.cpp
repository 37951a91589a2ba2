// A recording: the start button's loop, from the overwrite question to the final display.
#include <algorithm>
#include <filesystem>
#include <string>

#include "display/gui.h"
#include "display/live_statistics.h"
#include "display/mode_running.h"
#include "link/com232.h"
#include "link/exchange.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"
#include "recorder/recorder_ui.h"
#include "recorder/sensor_mode.h"

namespace {

constexpr int kLeaveAsIs = -1;

struct FinalDisplay {
    int32_t code;
    int background;
    int textColour;
    int bold;
    const char* boxText;
    const char* statusText;
};

constexpr FinalDisplay kFinalDisplays[] = {
    {kRecordCompleted, 0xE0E0E0, VAL_BLUE, 0, "DATA-RECORDER COMPLETED!",
     "Data-Recorder completed successfully!"},
    {kRecordTimeout, VAL_RED, kLeaveAsIs, kLeaveAsIs, "DATA-REC. ERROR - TIMEOUT!",
     "Data-Recorder error - rs232 timeout!"},
    {kRecordStopped, VAL_RED, kLeaveAsIs, kLeaveAsIs, "DATA-RECORDER STOPPED!",
     "Data-Recorder stopped!"},
    {kRecordWriteError, VAL_RED, kLeaveAsIs, kLeaveAsIs, "DATA-REC. ERROR - FILE WRITE!",
     "Data-Recorder error - cannot write the data-file!"},
};

const char* const kSamplingTexts[] = {
    "DATA-RECORDER: RS-232-BUSY ...",
    "WAITING FOR EXT.-TRIGGER ...",
    "DATA-RECORDING NOT POSSIBLE!",
};

// A recording that ended early says how much of it is in the file.
std::string RowsKept(int rows) {
    // Appended piece by piece: GCC 12 at -O3 takes "text" + string for an overlapping copy.
    std::string text = " ";
    text += std::to_string(rows);
    text += rows == 1 ? " row" : " rows";
    text += " in the data-file.";
    return text;
}

void ShowFinalDisplay(int32_t code, int rows) {
    if (code == kRecordPortLost) {
        SetRecorderStatusLook(VAL_RED, kLeaveAsIs, kLeaveAsIs);
        SetRecorderStatus("DATA-REC. ERROR - PORT LOST!");
        // A port back already keeps the reconnect's words on the status line.
        if (!portLostText.empty()) SetStatus(portLostText, true);
        return;
    }
    for (const auto& d : kFinalDisplays) {
        if (d.code != code) continue;
        SetRecorderStatusLook(d.background, d.textColour, d.bold);
        SetRecorderStatus(d.boxText);
        const bool early = code == kRecordStopped || code == kRecordTimeout;
        SetStatus(d.statusText + (early ? RowsKept(rows) : std::string()));
    }
}

// The file must be writable before anything changes on the panels: a recording that
// cannot write is refused with the reason instead of running without a file.
bool RefuseRecordFile(const std::string& reason) {
    SetStatus("Data-Recorder error - cannot write the data-file!");
    MessagePopup("ATTENTION !", "Cannot write the data-file\n" + recordFilePath + "\n" + reason);
    return false;
}

bool PrepareRecordFile() {
    long size = 0;
    if (GetFileInfo(recordFilePath, &size) == 1) {
        if (!ConfirmPopup("ATTENTION !", "File already exist - overwrite ?")) return false;
        if (DeleteFile(recordFilePath) < 0)
            return RefuseRecordFile("The existing file cannot be deleted.");
    }
    const std::string dir = std::filesystem::path(recordFilePath).parent_path().string();
    if (!IsDirectoryWritable(dir.empty() ? "." : dir))
        return RefuseRecordFile("The folder does not exist or is write-protected.");
    return true;
}

void BeginRecordingDisplay() {
    SetRecordingButtonsDimmed(1);
    SetRecorderStatusLook(VAL_DK_GREEN, VAL_WHITE, 1);
    for (const int control :
         {RECORDER_StartDateIndicator, RECORDER_StartTimeIndicator, RECORDER_SamplesTakenIndicator,
          RECORDER_DurationDays, RECORDER_DurationHours, RECORDER_DurationMinutes,
          RECORDER_DurationSeconds})
        SetCtrlAttribute(panelRecorder, control, ATTR_DIMMED, 0);
    SetCtrlVal(panelRecorder, RECORDER_StartDateIndicator, RecorderDateText());
    SetCtrlVal(panelRecorder, RECORDER_StartTimeIndicator, RecorderTimeText());
    SetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, 0);
}

void ShowSamplingState(int mode) {
    if (mode >= 0 && mode < static_cast<int>(std::size(kSamplingTexts)))
        SetRecorderStatus(kSamplingTexts[mode]);
}

// RS-232 mode 0: ask for one sample and wait for the answer. A reply of another kind
// ends the wait without a sample; the next period asks again.
void RequestSample() {
    PackParameterBlock(0);
    if (ExchangeCommand({.command = CMD_RECORDER_SAMPLE,
                         .payload = std::span<const uint16_t>(replyWords, kPayloadWordCount),
                         .awaited = kAnyReply}))
        return;
    SetStatus("Timeout RS232-Line!");
    stopRequest = kRecordTimeout;
}

// Waits (events running, the stop button included) until the next sample is due, at most
// one look of the streaming modes: a loop that only went through the event pump would
// wake the program hundreds of times a second. A sample due already is begun at once:
// only the events that are there run first. A streamed frame waits in the device for the
// look, which may come a hair late for one wake-up rather than two.
void WaitForNextSample(double due, bool streamed) {
    const double left = std::min(due - Timer(), kStreamIncrement);
    if (left <= 0.0)
        ProcessPendingEvents();
    else if (streamed)
        WaitForEvent(left);
    else
        Delay(left);
}

void RecordSample(int* samples) {
    DecodeRecorderSample();
    UpdateIndicators();  // the CL variant for sensor class 3
    SetRecorderStatus("APPEND TO DATA-FILE...");
    if (AppendRecordRow() < 0) {
        // A full disk or a vanished drive: every later row would be lost too.
        stopRequest = kRecordWriteError;
    } else {
        ++*samples;
        CountMeasurement();
        if (PanelFrameDue(panelMain) != 0) ShowLiveStatistics();
        SetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, *samples);
        SetStatus("Data-Recorder active!   Sample: " + std::to_string(*samples));
    }
    replyFlag = REPLY_NONE;
    frameReceived = 0;
    FlushOutQ(connection.comPort);
}

// Returns the rows recorded.
int RunRecording(int mode) {
    double increment = kStreamIncrement;
    int count = kMaxRecordSamples;
    if (mode == 0) {
        unsigned short setting = 0;
        GetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, &increment);
        GetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, &setting);
        count = setting;
    }
    const double start = Timer();
    const int lossesAtStart = portLosses;
    long begun = 0;
    long shownSeconds = -1;
    stopRequest = 0;
    frameReceived = 0;
    replyFlag = REPLY_NONE;
    int samples = 0;
    recorderFramesWanted = true;
    // The sensor streams on its own: its frames are taken at the looks, and do not wake
    // the program as they come.
    const bool streamed = mode != 0;
    if (streamed) SetComPolled(connection.comPort, 1);
    // Sample n is due at start + n increments: one begun late is not carried into the
    // next, so the row number times the header's increment stays the time of the row.
    const auto due = [&] { return start + static_cast<double>(begun + 1) * increment; };
    while (stopRequest == 0) {
        if (Timer() >= due()) {
            ++begun;
            ShowSamplingState(mode);
            if (mode == 0) RequestSample();
            if (streamed) PollCom(connection.comPort);
            if (replyFlag == REPLY_RECORDER) RecordSample(&samples);
        }
        const auto seconds = static_cast<long>(Timer() - start);
        if (seconds != shownSeconds) {
            ShowDuration(seconds);
            shownSeconds = seconds;
        }
        if (samples >= count || samples >= kMaxRecordSamples) stopRequest = kRecordCompleted;
        WaitForNextSample(due(), streamed);
    }
    recorderFramesWanted = false;
    if (streamed) SetComPolled(connection.comPort, 0);
    // The rows so far stay; the reason is the port, not the stop button, also when the
    // port came back before the loop saw the stop.
    if (!portLostText.empty() || portLosses != lossesAtStart) stopRequest = kRecordPortLost;
    return samples;
}

void EndRecording() {
    replyFlag = REPLY_NONE;
    frameReceived = 0;
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
    InstallReceiveHandler(connection.comPort);
    ProcessSystemEvents();
    SetRecordingButtonsDimmed(0);
}

}  // namespace

void (*recordingEnded)() = nullptr;

void DecodeRecorderSample() {
    measValue = replyWords[0];
    leftEdge = replyWords[1];
    rightEdge = replyWords[2];
    calibratedValue =
        static_cast<uint32_t>(replyWords[3]) | (static_cast<uint32_t>(replyWords[4]) << 16);
    edgeCount = replyWords[5];
}

int CC_CBTNStartRecord(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    unsigned short mode = 0;
    GetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, &mode);
    // Asked before the file is touched: a refusal leaves everything as it was.
    if (!SensorHoldsRecorderMode(mode)) return 0;
    if (!PrepareRecordFile()) return 0;
    BeginRecordingDisplay();
    if (WriteRecordHeader(mode) < 0) {
        // No half-started recording: no file, no loop.
        DeleteFile(recordFilePath);
        SetRecordingButtonsDimmed(0);
        ShowFinalDisplay(kRecordWriteError, 0);
        return 0;
    }
    FlushInQ(connection.comPort);
    FlushOutQ(connection.comPort);
    // A running mode to STOP too: it ends the recording, whose end gives the buttons back.
    ModeBegins();
    ResumeLiveStatistics();
    const int rows = RunRecording(mode);
    EndRecording();
    ModeEnds();
    ShowFinalDisplay(stopRequest, rows);
    ShowLiveStatistics(true);
    if (rows > 0 && recordingEnded) recordingEnded();
    return 0;
}
