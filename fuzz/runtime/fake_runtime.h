// The Qt-free runtime the receive fuzzer runs the logic on: controls as plain values,
// graphs as counters, popups with fixed answers, one port fed by the fuzz input and a
// virtual clock. Only the fuzzer's own files include this header.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lt::fuzz {

// What a panel file says about one widget, the start value of its control.
struct WidgetInfo {
    std::string name;
    std::string className;
    std::string callback;
    bool enabled = true;
    bool visible = true;
    bool checkable = false;
    bool hasRange = false;
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = -1;  // -1: an integer control
    double value = 0.0;
    std::string text;
    std::vector<int> itemValues;  // rings
    int currentIndex = 0;
};

// The widgets of one panel resource, read from its Designer file.
struct PanelInfo {
    int resourceId = 0;
    std::string panelCallback;
    std::vector<WidgetInfo> widgets;
};

// Reads the panel files of `dir` (every *.ui); false when none is found.
bool LoadPanelInfo(const std::string& dir);
const PanelInfo* FindPanelInfo(int resourceId);

// Number attributes are the control attributes of ui.h (ATTR_DIMMED ...), by value.
inline constexpr int kNumberAttrs = 32;

struct Control {
    bool exists = false;
    const WidgetInfo* info = nullptr;
    double number = 0.0;
    std::string text;
    std::vector<int> itemValues;
    std::vector<std::string> itemLabels;
    std::vector<std::string> comboItems;
    std::array<double, kNumberAttrs> numberAttrs{};
    std::map<int, std::string> textAttrs;
    int plots = 0;  // graphs: plots and rectangles drawn
};

// Controls by id (ids are small and dense: the panels' include file counts from 2).
struct Panel {
    int resourceId = 0;
    int parent = 0;
    bool visible = false;
    std::vector<Control> controls;
};

// Panels by handle (positive). Cleared by ResetRuntime.
std::map<int, Panel>& Panels();
Control* FindControl(int panel, int control);

// A callback of the logic, looked up by the name a panel file gives.
using CallbackFn = int (*)(int panel, int control, int event);
CallbackFn CallbackNamed(const std::string& name);

// The sensor's side of the port: the fuzz input's reply bytes.
struct SensorScript {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
void SetSensorScript(const SensorScript& script);
// Bytes of the input the sensor has not sent yet.
size_t SensorBytesLeft();
// Instead of a script, a responder answers each write of the program (its answer arrives
// 2 ms later); kept across ResetRuntime. nullptr goes back to the script.
using SensorResponder = std::function<std::vector<uint8_t>(const uint8_t* data, int count)>;
void SetSensorResponder(SensorResponder responder);

// The harness's hook, run from every pump of the event loop (user actions), and the
// moment it next wants to run (the clock does not pass it while idle).
void SetEventHook(std::function<void()> hook, std::function<double()> wakeTime);
void RaisePortLost(int port);
void RaisePortBack(int port);

// Everything back to the state before a run: panels, ports, clock, popups, and the
// program's folder emptied but for `keepFiles`.
void ResetRuntime(const std::string& projectDir, const std::vector<std::string>& keepFiles);

// Popups: the answer of the next confirmation.
void SetConfirmAnswer(int answer);
int PopupCount();

// The virtual clock.
double VirtualNow();
void AdvanceClock(double seconds);
// One pump of the event loop that waits at most `limit` seconds.
void PumpEvents(double limit);

}  // namespace lt::fuzz
