// The Recorder panel's callbacks around a recording: file choice, stop, RS-232 mode,
// duration preview and the service entry.
#include <filesystem>

#include "display/mode_controls.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/default_folders.h"
#include "platform/elided_text.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"
#include "recorder/recorder_ui.h"

namespace {

constexpr double kPreviewIncrementLimit = 3600.0;
constexpr const char* kDefaultRecordName = "RECORD.DAT";

// Controls that follow the RS-232 mode; the first two are the sampling settings. The
// stop button is not among them: a running recording must stay stoppable.
constexpr int kModeControls[] = {
    RECORDER_TimeIncrementSetting, RECORDER_SampleCountSetting, RECORDER_CBTNStartRecord,
    RECORDER_RecordFileBox,        RECORDER_PICBTNrecfile,      RECORDER_SamplesTakenIndicator,
};

void SetModeControlsDimmed(int settingsDimmed, int othersDimmed) {
    for (size_t i = 0; i < std::size(kModeControls); ++i)
        SetCtrlAttribute(panelRecorder, kModeControls[i], ATTR_DIMMED,
                         i < 2 ? settingsDimmed : othersDimmed);
    // The start button needs the sensor as well.
    DimSensorCommand(panelRecorder, RECORDER_CBTNStartRecord, othersDimmed);
}

// Trigger mode (PARA0) of the layout in use.
uint16_t LayoutTriggerMode() {
    const ParameterBlock& para0 =
        sensorClass == kClSensorClass ? parameterSet.cl0 : parameterSet.std0;
    return para0[para0::kTriggerMode];
}

unsigned short RecorderModeChosen() {
    unsigned short mode = 0;
    GetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, &mode);
    return mode;
}

// Mode 0 takes the panel's increment and count, 1 waits for the trigger's frames, 2
// cannot be recorded; 3 leaves the controls as they are.
void DimControlsOfMode(unsigned short mode) {
    if (mode == 0) SetModeControlsDimmed(0, 0);
    if (mode == 1) SetModeControlsDimmed(1, 0);
    if (mode == 2) SetModeControlsDimmed(1, 1);
}

void ShowTriggerMode(unsigned int mode) {
    SetCtrlVal(panelPara2, PARA2_DROPtrigmode, mode);
}

// Count x increment, truncated to whole seconds.
void PreviewDuration() {
    unsigned short count = 0;
    double increment = 0.0;
    GetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, &count);
    GetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, &increment);
    ShowDuration(static_cast<long>(count * increment));
}

// The X-FLASH write is a service function, opened only from here.
void OpenXFlashService() {
    SetCtrlAttribute(panelCalib, CALIB_WriteXFLASH, ATTR_VISIBLE, 1);
    DimSensorCommand(panelCalib, CALIB_WriteXFLASH, 0);
    SetCtrlAttribute(panelCalib, CALIB_NUMumSlope, ATTR_DIMMED, 0);
}

}  // namespace

void SetRecordingButtonsDimmed(int dimmed) {
    DimSensorCommand(panelMain, MAIN_BTNRun, dimmed);
    DimSensorCommand(panelMain, MAIN_BTNVideo, dimmed);
    DimSensorCommand(panelPara2, PARA2_ButtonTeach, dimmed);
    DimSensorCommand(panelRecorder, RECORDER_CBTNStartRecord, dimmed);
    // The file being written and its mode stay as they are until the recording ends: a
    // file chosen meanwhile would be deleted or replaced under the rows.
    SetCtrlAttribute(panelRecorder, RECORDER_DROPrs232mode, ATTR_DIMMED, dimmed);
    SetOpenRecordingDimmed(dimmed);
    if (dimmed)
        SetCtrlAttribute(panelRecorder, RECORDER_PICBTNrecfile, ATTR_DIMMED, 1);
    else
        DimControlsOfMode(RecorderModeChosen());
}

void SetRecorderStatus(const std::string& text) {
    SetCtrlVal(panelRecorder, RECORDER_RecorderStatusBox, text);
}

void SetRecorderStatusLook(int background, int textColour, int bold) {
    if (background >= 0)
        SetCtrlAttribute(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BGCOLOR, background);
    if (textColour >= 0)
        SetCtrlAttribute(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_COLOR, textColour);
    if (bold >= 0)
        SetCtrlAttribute(panelRecorder, RECORDER_RecorderStatusBox, ATTR_TEXT_BOLD, bold);
}

void ShowDuration(long seconds) {
    const long days = seconds / 86400;
    const long hours = (seconds % 86400) / 3600;
    const long minutes = (seconds % 3600) / 60;
    const long rest = seconds % 60;
    SetCtrlVal(panelRecorder, RECORDER_DurationDays, static_cast<int>(days));
    SetCtrlVal(panelRecorder, RECORDER_DurationHours, static_cast<int>(hours));
    SetCtrlVal(panelRecorder, RECORDER_DurationMinutes, static_cast<int>(minutes));
    SetCtrlVal(panelRecorder, RECORDER_DurationSeconds, static_cast<int>(rest));
}

namespace {

// A file that could never be written is refused when chosen, not when the recording
// starts.
bool RecordFolderWritable(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (IsDirectoryWritable(dir.empty() ? "." : dir)) return true;
    MessagePopup("ATTENTION!", "Cannot write the data-file\n" + path +
                                   "\nThe folder does not exist or is write-protected.");
    return false;
}

}  // namespace

void ShowRecordFile(const std::string& path) {
    SetCtrlElidedText(panelRecorder, RECORDER_RecordFileBox, path);
}

void SetDefaultRecordFile() {
    recordFilePath = MakePathname(DefaultDataDir(), kDefaultRecordName);
    ShowRecordFile(recordFilePath);
}

// New names are as welcome as existing files; a name typed without extension gets ".dat".
int CC_PICBTNrecfile(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    std::string path;
    const int result = FileSelectPopup(DefaultDataDir(), kDefaultRecordName, "*.dat",
                                       "T-VEK-Series Recorder-File:", VAL_SELECT_BUTTON, &path);
    if (result == VAL_NO_FILE_SELECTED || !RecordFolderWritable(path)) return 0;
    recordFilePath = path;
    if (result == VAL_EXISTING_FILE_SELECTED) {
        if (!ConfirmPopup("ATTENTION!", "Output-File already exist! - Overwrite ?")) return 0;
        DeleteFile(path);
    }
    ShowRecordFile(path);
    return 0;
}

int CC_PICBTNStopRecord(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    stopRequest = kRecordStopped;
    SetRecordingButtonsDimmed(0);
    return 0;
}

// The runtime reports a user's choice on a ring as a commit; both events are taken.
int CC_DROPrs232mode(int panel, int control, int event) {
    if (event != EVENT_VAL_CHANGED && event != EVENT_COMMIT) return 0;
    unsigned short mode = 0;
    GetCtrlVal(panel, control, &mode);
    DimControlsOfMode(mode);
    switch (mode) {
        case 0:
        case 2:
            ShowTriggerMode(LayoutTriggerMode());
            break;
        case 1:
            ShowTriggerMode(1);
            break;
        default:
            break;
    }
    return 0;
}

int CC_NUMsample(int panel, int control, int event) {
    if (event != EVENT_VAL_CHANGED) return 0;
    unsigned short count = 0;
    GetCtrlVal(panel, control, &count);
    if (count < kMaxRecordSamples) PreviewDuration();
    return 0;
}

int CC_NUMinctime(int panel, int control, int event) {
    if (event != EVENT_VAL_CHANGED) return 0;
    double increment = 0.0;
    GetCtrlVal(panel, control, &increment);
    if (increment < kPreviewIncrementLimit) PreviewDuration();
    if (increment == kServiceIncrement) OpenXFlashService();
    return 0;
}
