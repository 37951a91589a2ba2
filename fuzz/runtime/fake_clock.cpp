// timing.h on virtual time: every pump of the event loop advances the clock by one step,
// delivers what the sensor has due and runs the harness's user actions, so a time-out
// costs no wall time.
#include <algorithm>

#include "fuzz/runtime/fake_runtime.h"
#include "platform/timing.h"

namespace lt::fuzz {

void ResetPorts();
void ResetPopups();
void ResetFiles(const std::string& dir, const std::vector<std::string>& keep);
void DeliverPortInput(double now);
double NextPortEventTime();

namespace {

// A pump advances by the step, or, while nothing is due (no byte on its way, no user
// action), up to the idle step at once: a waiting loop sees the same moments pass, in
// fewer pumps.
constexpr double kStep = 0.0005;
constexpr double kIdleStep = 0.250;

double now = 0.0;
std::function<void()> eventHook;
std::function<double()> hookWakeTime;

double PumpStep(double limit) {
    const double next = std::min(NextPortEventTime(), hookWakeTime ? hookWakeTime() : 1e300);
    return std::clamp(std::min(next - now, limit), std::min(kStep, limit), kIdleStep);
}

}  // namespace

double VirtualNow() {
    return now;
}

void AdvanceClock(double seconds) {
    now += std::max(0.0, seconds);
    DeliverPortInput(now);
    if (eventHook) eventHook();
}

void SetEventHook(std::function<void()> hook, std::function<double()> wakeTime) {
    eventHook = std::move(hook);
    hookWakeTime = std::move(wakeTime);
}

void PumpEvents(double limit) {
    AdvanceClock(PumpStep(limit));
}

void ResetRuntime(const std::string& projectDir, const std::vector<std::string>& keepFiles) {
    now = 0.0;
    eventHook = nullptr;
    hookWakeTime = nullptr;
    lt::headless::ResetControls();
    ResetPorts();
    ResetPopups();
    ResetFiles(projectDir, keepFiles);
}

}  // namespace lt::fuzz

double Timer() {
    return lt::fuzz::now;
}

void Delay(double seconds) {
    const double end = lt::fuzz::now + seconds;
    while (lt::fuzz::now < end) lt::fuzz::PumpEvents(end - lt::fuzz::now);
}

int ProcessSystemEvents() {
    lt::fuzz::PumpEvents(lt::fuzz::kIdleStep);
    return 0;
}

void ProcessPendingEvents() {
    lt::fuzz::AdvanceClock(0.0);
}

// The fake clock jumps to the next event anyway: one idle step, as the pump does.
void WaitForEvent(double /*maxSeconds*/) {
    lt::fuzz::PumpEvents(lt::fuzz::kIdleStep);
}

std::string DateStr() {
    return "12-13-2026";
}

std::string TimeStr() {
    return "08:00:00";
}
