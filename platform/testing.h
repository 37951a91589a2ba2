// Hooks for tests and benchmarks: the virtual clock, the scripted popups and the
// in-process simulated sensor.
#pragma once

#include <string>
#include <vector>

namespace lt::sensor {
class SimulatedLine;
struct SensorConfig;
}  // namespace lt::sensor

namespace lt::testing {

// Virtual time: every ProcessSystemEvents advances it by `step` seconds and delivers
// what the simulated sensor has due; Delay advances it at once. Timer() starts at 0.
void UseVirtualClock(double step = 0.0005);
void UseRealClock();
bool IsVirtualClock();

// Popups answer from a script instead of showing dialogs. Message popups need no
// answer; an empty script answers confirmations with 0 and file popups with nothing.
struct PopupAnswer {
    int result = 0;    // ConfirmPopup, GenericMessagePopup or FileSelectPopup result
    std::string path;  // FileSelectPopup path
};
struct PopupRecord {
    std::string kind;  // "message", "confirm", "question" (GenericMessagePopup), "file"
    std::string title;
    std::string text;  // message text, or the file popup's default name
    int result = 0;
    std::string path;
};
void ScriptPopups(bool on);
void QueuePopupAnswer(const PopupAnswer& answer);
const std::vector<PopupRecord>& PopupLog();
// Also forgets the folders the file dialogs remember.
void ClearPopups();
// With popups scripted, file popups still show Qt's own (non-native) file dialog, for
// tests that drive it with key clicks; the other popups keep answering from the script.
void ShowRealFileDialogs(bool on);

// The one in-process sensor (device kSimulatedDevice). Replaced, with its line, by
// ResetSimulatedSensor; a port already open on it is served by the new one.
lt::sensor::SimulatedLine& SimulatedSensorLine();
void ResetSimulatedSensor();
void ResetSimulatedSensor(const lt::sensor::SensorConfig& config);

// GetProjectDir answers `dir` instead of the program's directory ("" restores it), so
// tests keep settings and record files out of the build tree.
void SetProjectDirForTests(const std::string& dir);

// Puts bytes into the input queue of an open port as if they had arrived on the line;
// the receive callback runs at the next ProcessSystemEvents.
void InjectPortInput(int port, const std::vector<unsigned char>& bytes);

}  // namespace lt::testing
