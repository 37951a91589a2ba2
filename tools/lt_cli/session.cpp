// The logic's start-up without a window, and the port.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "app/settings.h"
#include "app/startup.h"
#include "connect/connection_state.h"
#include "connect/handshake.h"
#include "connect/open_connection.h"
#include "connect/popup.h"
#include "link/com232.h"
#include "link/link_controls.h"
#include "link/tcp_link.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/dependent_controls.h"
#include "platform/headless/headless.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"

namespace cli {

namespace {

// The panel files, built into the program (panels/panels.qrc).
std::vector<std::string> PanelTexts() {
    // One text per readable file, in the order entryList() gives the names.
    std::vector<std::string> texts;
    for (const QString& name : QDir(":/panels").entryList({"*.ui"}, QDir::Files)) {
        QFile file(":/panels/" + name);
        // A file that does not open is left out without a message, so the list may be shorter than
        // the directory.
        if (file.open(QIODevice::ReadOnly)) texts.push_back(file.readAll().toStdString());
    }
    return texts;
}

// One text for the whole process: each Fail() overwrites it and nothing clears it, so it is only
// meaningful after a failure.
std::string lastFailure;

}  // namespace

// Hands `code` back so that a caller can report and leave in one statement, `return Fail(...)`.
int Fail(int code, const std::string& text) {
    std::fprintf(stderr, "lt-cli: %s\n", text.c_str());
    lastFailure = text;
    return code;
}

std::string LastFailure() {
    return lastFailure;
}

std::string Status() {
    return statusText;
}

// Stops at the first loading step that fails, so InitGlobals() runs only once the panels are
// loaded.
bool StartLogic() {
    if (!lt::headless::LoadPanelInfoFromTexts(PanelTexts())) return false;
    RegisterPanelControlIds();
    RegisterAllCallbacks();
    if (!LoadAllPanels()) return false;
    InitGlobals();
    return true;
}

// An empty device or a baud of 0 or less leaves the current setting as it is.
int OpenConnection(const Connection& c) {
    if (!c.device.empty()) {
        ApplyCommandLineDevice(c.device);
        UseSerialConnection();
    }
    if (c.baud > 0) connection.baudIndex = BaudIndexOf(c.baud);
    // The leading :: is needed: inside this namespace the plain name finds the function above,
    // which takes an argument.
    if (::OpenConnection() != 0) return Fail(kUsageOrPort, Status());
    return kDone;
}

// Success is read from the dimmed link controls, which is why they are refreshed first.
int IdentifySensor() {
    ConnectAndIdentify(connection.comPort);
    RefreshDependentControls();
    if (LinkControlsDimmed()) {
        // The reason too: a late sensor is on a slow line, a silent one perhaps at another rate.
        const std::string reason = CurrentLinkStatus().reason;
        // The reason is added only when it says more than the status: "Timeout" with the reason
        // "Timeout" stays "Timeout".
        return Fail(kSensorFailed,
                    Status() + (reason.empty() || reason == Status() ? std::string()
                                                                     : " (" + reason + ")"));
    }
    return kDone;
}

// A port that does not open ends here with its own code, and no identification is tried.
int Connect(const Connection& c) {
    const int opened = OpenConnection(c);
    return opened != kDone ? opened : IdentifySensor();
}

// Empty unless the status line contains "Timeout", so a caller can print the result only when
// there is something to advise.
std::string TimeoutHint() {
    if (Status().find("Timeout") == std::string::npos) return {};
    const std::string device = ConnectionDeviceShown();
    const std::string rate = std::to_string(BaudRateOfIndex(connection.baudIndex));
    if (device == kSimulatedDevice) return {};
    if (IsTcpDevice(device))
        return "the bridge " + device.substr(4) + " did not answer in time at " + rate +
               " baud: check the bridge's serial side and its rate";
    return device + " did not answer in time at " + rate + " baud: 'lt-cli search --device " +
           device + "' tries every rate, 'lt-cli search' every adapter";
}

// Both flags are set before the port is closed, so that whatever checks them knows of the closing
// by then.
void CloseConnection() {
    linkClosing = true;
    stopRequest = 1;
    CloseCom(connection.comPort);
}

namespace {

// The callback the panel file names for the control.
CtrlCallbackPtr CallbackOf(int panel, int control) {
    // Null for an unknown control or one without panel info; the three functions below then call
    // nothing.
    const lt::headless::Control* c = lt::headless::FindControl(panel, control);
    return c && c->info ? FindCallback(c->info->callback) : nullptr;
}

}  // namespace

// The callback gets the click first and the commit second, so one that reacts to either event is
// served.
void Click(int panel, int control) {
    if (CtrlCallbackPtr callback = CallbackOf(panel, control)) {
        callback(panel, control, EVENT_LEFT_CLICK);
        callback(panel, control, EVENT_COMMIT);
    }
}

void Commit(int panel, int control) {
    if (CtrlCallbackPtr callback = CallbackOf(panel, control))
        callback(panel, control, EVENT_COMMIT);
}

void Choose(int panel, int control, int value) {
    // The value is set before the events, so a callback that reads the control finds the new one;
    // it is set even when there is no callback.
    SetCtrlVal(panel, control, value);
    if (CtrlCallbackPtr callback = CallbackOf(panel, control)) {
        callback(panel, control, EVENT_VAL_CHANGED);
        callback(panel, control, EVENT_COMMIT);
    }
}

}  // namespace cli
