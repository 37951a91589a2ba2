/*
 * Lets the user pick a record file and spreads its contents over two views. The callback handles
 * the dialog, and OpenRecordingFile reads the whole file into memory before it touches a view, so
 * a bad file leaves the display alone.
 */
#include "app/recording_open.h"

#include <filesystem>
#include <vector>

#include "app/replay_view.h"
#include "app/statistics_view.h"
#include "app/subpanels.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/default_folders.h"
#include "platform/runtime.h"
#include "recorder/record_read.h"

bool OpenRecordingFile(const std::string& path) {
    RecordHeader header;
    std::vector<RecordRow> rows;
    std::string error;
    if (ReadRecordFile(path, &header, &rows, &error) < 0) {
        MessagePopup("ATTENTION!", "Cannot open the recording:\n" + error);
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    // The statistics come first and the replay last, because ShowReplay activates its own window
    // and should end up in front.
    ShowRecordingStatistics(name, rows);
    ShowSubPanel(MAIN_TOGGBTN_Stats);
    ShowReplay(name, header, rows);
    return true;
}

// The recorder's folder and file name, existing files only.
int CC_BTNOpenRecording(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    std::string path;
    if (FileSelectPopup(DefaultDataDir(), "RECORD.DAT", "*.dat", "T-VEK-Series Recorder-File:",
                        VAL_LOAD_BUTTON, &path) == VAL_NO_FILE_SELECTED)
        return 0;
    // The result is ignored here: a failure has already been shown in a message.
    OpenRecordingFile(path);
    return 0;
}
