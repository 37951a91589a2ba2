// One run of the program on the fake runtime: start-up with the connection to the
// sensor, the user's actions at their moments (nested inside running loops, as clicks
// reach a running RUN or recording), then the window closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lt::fuzz {

// One user action: which control (among those with a callback, by index), how it is
// used, the value the user puts in first, and how long after the previous one.
struct UserAction {
    uint8_t control = 0;
    uint8_t use = 0;
    uint16_t value = 0;
    uint8_t delay = 0;  // x 20 ms
};
inline constexpr size_t kActionBytes = 5;
inline constexpr size_t kMaxActions = 12;

// Input layout: [sensor script][actions, kActionBytes each][last byte] - the last byte's
// low seven bits give the action count (modulo kMaxActions + 1), the actions lie before
// it; its top bit closes the main window at the end (which saves the settings file),
// else the run ends with the port closed.
inline constexpr uint8_t kCloseWindow = 0x80;
struct RunInput {
    std::vector<UserAction> actions;
    bool closeWindow = false;
    const uint8_t* script = nullptr;
    size_t scriptSize = 0;
};
RunInput SplitInput(const uint8_t* data, size_t size);
// The bytes of `actions` in the input layout (appended after a sensor script).
std::vector<uint8_t> EncodeActions(const std::vector<UserAction>& actions, bool closeWindow);

// Once per process: panel files, control ids, callbacks, the run folder (with the
// linearisation file the X-FLASH write loads).
void PrepareRuns(const std::string& panelDir, const std::string& runDir);
// Index (UserAction::control) of the control named `name` with a callback, or -1.
int ActionTarget(const std::string& name);

// Runs the program once from a fresh state: the sensor sends the input's script (or
// what a responder answers, see fake_runtime.h), the user does the input's actions.
void RunProgramOnce(const RunInput& input);

}  // namespace lt::fuzz
