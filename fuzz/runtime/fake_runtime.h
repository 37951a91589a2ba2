// The Qt-free runtime the receive fuzzer runs the logic on: controls as plain values,
// graphs as counters, popups with fixed answers, one port fed by the fuzz input and a
// virtual clock. Only the fuzzer's own files include this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace lt::fuzz {

using lt::headless::CallbackFn;
using lt::headless::CallbackNamed;
using lt::headless::Control;
using lt::headless::FindControl;
using lt::headless::FindPanelInfo;
using lt::headless::LoadPanelInfo;
using lt::headless::Panel;
using lt::headless::PanelInfo;
using lt::headless::Panels;
using lt::headless::WidgetInfo;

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
