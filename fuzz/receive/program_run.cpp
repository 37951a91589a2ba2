/*
 * Turns a fuzz input into a sensor script and a list of user actions, then plays both against the
 * program on virtual time. PrepareRuns comes first: it builds the table of controls that action
 * indexes refer to and sets the folder each run is reset to. RunProgramOnce clears what the last
 * run left, installs a User as the event hook, starts the program and pumps events until the
 * actions are used up. The hook fires inside the program's own event pumping, so an action can
 * land in the middle of a running loop.
 */
#include "fuzz/receive/program_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "display/gui.h"
#include "fuzz/runtime/fake_runtime.h"
#include "link/com232.h"
#include "link/data_block.h"
#include "link/identification.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/linearisation.h"
#include "params/send_get.h"
#include "platform/control_ids.h"
#include "platform/runtime.h"

namespace lt::fuzz {

namespace {

constexpr double kActionDelayStep = 0.020;
// With every action done, loops still running (a recording the sensor feeds on its own)
// are stopped as the user would, after this long and then again every so often.
constexpr double kStopAfter = 3.0;
constexpr double kStopRepeat = 5.0;
// Actions nest inside running loops, but not deeper than this.
constexpr int kMaxNesting = 3;

// The panel member points at the program's handle variable instead of holding a copy, because
// targets are collected before start-up and each run sets its own handles.
struct Target {
    int* panel;
    int control;
    const WidgetInfo* info;
    CallbackFn callback;
};

constexpr const char* kLinearisationFile = "XF-LINEAR.DAT";

std::vector<Target> targets;
std::string runDir;

int* PanelSlot(int resourceId) {
    switch (resourceId) {
        case MAIN:
            return &panelMain;
        case PARA1:
            return &panelPara1;
        case PARA2:
            return &panelPara2;
        case RECORDER:
            return &panelRecorder;
        case CALIB:
            return &panelCalib;
        case STATS:
            return &panelStats;
        case CONNECT:
            return &panelConnect;
        default:
            return nullptr;
    }
}

// The order of panels and widgets here is the numbering of UserAction::control, so changing it
// gives stored inputs another meaning. Controls without an id or a callback get no number.
void CollectTargets() {
    targets.clear();
    for (int resourceId : {MAIN, PARA1, PARA2, RECORDER, CALIB, STATS, CONNECT}) {
        const PanelInfo* info = FindPanelInfo(resourceId);
        if (!info) continue;
        for (const auto& w : info->widgets) {
            const int id = ControlId(resourceId, w.name);
            const CallbackFn fn = w.callback.empty() ? nullptr : CallbackNamed(w.callback);
            if (id > 0 && fn) targets.push_back({PanelSlot(resourceId), id, &w, fn});
        }
    }
}

// Texts a user types into the Connect popup's text fields.
const char* const kTexts[] = {"192.168.0.10", "",    "10.0.0.1", "/dev/ttyUSB0",       "simulated",
                              "65536",        "abc", "4001",     "tcp:127.0.0.1:4001", "1:2:3"};

// What the user puts into the control before its events (a ring item, a number in the
// control's range, a flipped toggle, a text).
void EnterValue(const Target& t, const Control& c, uint16_t value) {
    const int panel = *t.panel;
    const std::string& kind = t.info->className;
    if (!c.itemValues.empty()) {
        SetCtrlVal(panel, t.control, c.itemValues[value % c.itemValues.size()]);
    } else if (kind == "QComboBox" || kind == "QLineEdit") {
        SetCtrlVal(panel, t.control, std::string(kTexts[value % std::size(kTexts)]));
    } else if (t.info->checkable || kind == "QCheckBox" || kind == "QRadioButton") {
        SetCtrlVal(panel, t.control, c.number != 0.0 ? 0 : 1);
    } else if (t.info->hasRange) {
        const double span = t.info->maximum - t.info->minimum;
        // The top values go to the range's ends and to the service increment.
        double v = t.info->minimum + span * (value / 65535.0);
        // With a range of 0 to 100, value 32768 gives 50.0008, and 50 after rounding, as it
        // divides by 4.
        if (t.info->decimals < 0 || value % 4 == 0) v = std::round(v);
        // Set after the rounding, so that an end with a fraction is hit exactly.
        if (value >= 65534) v = value == 65534 ? t.info->minimum : t.info->maximum;
        // Goes in as it is, even where the control's range ends below it.
        if (value == 8146) v = 8146.0;
        SetCtrlVal(panel, t.control, v);
    }
}

// Perform calls callbacks directly, so this check is what keeps an action from working a control
// the user could not click.
bool Reachable(const Target& t, const Control& c) {
    const auto p = Panels().find(*t.panel);
    if (p == Panels().end()) return false;
    const auto attr = [&](int a) { return c.numberAttrs[a]; };
    // A sub-panel whose parent is hidden is hidden too.
    const bool parentShown = p->second.parent == 0 || Panels()[p->second.parent].visible;
    return p->second.visible && parentShown && attr(ATTR_DIMMED) == 0.0 &&
           attr(ATTR_VISIBLE) != 0.0;
}

void Perform(const UserAction& action) {
    if (targets.empty()) return;
    // The index wraps: with 40 targets, control 45 means target 5. The value 255 does not get
    // here, since Pump takes it for the port.
    const Target& t = targets[action.control % targets.size()];
    const Control* c = FindControl(*t.panel, t.control);
    if (!c || !Reachable(t, *c)) return;
    // Copied once, so both events of a click get the same handle even if the first callback
    // changes the panel variable.
    const int panel = *t.panel;
    switch (action.use % 6) {
        case 0:  // a click: mouse-down, then commit (a value control commits its new value)
            EnterValue(t, *c, action.value);
            t.callback(panel, t.control, EVENT_LEFT_CLICK);
            t.callback(panel, t.control, EVENT_COMMIT);
            break;
        case 1:
            EnterValue(t, *c, action.value);
            t.callback(panel, t.control, EVENT_VAL_CHANGED);
            t.callback(panel, t.control, EVENT_COMMIT);
            break;
        case 2:
            t.callback(panel, t.control, EVENT_COMMIT);
            break;
        case 3:
            t.callback(panel, t.control, EVENT_RIGHT_CLICK);
            break;
        case 4:
            // Odd values answer later confirmations with yes, even ones with no, until another
            // such action or the next run's reset.
            SetConfirmAnswer(action.value & 1);
            t.callback(panel, t.control, EVENT_LEFT_CLICK);
            break;
        default:
            t.callback(panel, t.control, EVENT_KEYPRESS);
            break;
    }
}

// The event pump's view of the user: the next action once its moment has come; the
// sensor's port pulled out and put back; with nothing left to do, STOP.
class User {
  public:
    // Keeps a reference to the list, which must outlive the User. The first delay counts from
    // virtual time 0: a delay of 50 is due at 1.0 s.
    explicit User(const std::vector<UserAction>& actions)
        : actions_(actions), due_(actions.empty() ? 0.0 : actions[0].delay * kActionDelayStep) {}

    void Pump() {
        if (next_ < actions_.size() && VirtualNow() >= due_) {
            // The index and due time move on before the action is performed, because its callback
            // may pump events and re-enter Pump, which would otherwise start the same action
            // again. An action dropped for nesting is used up too.
            const UserAction& action = actions_[next_++];
            due_ = VirtualNow() +
                   (next_ < actions_.size() ? actions_[next_].delay : 0) * kActionDelayStep;
            doneAt_ = VirtualNow();
            // Inside loops nested this deep the click goes nowhere.
            if (nesting_ >= kMaxNesting) return;
            ++nesting_;
            // Control 255 is the port: an even use pulls it out, an odd one puts it back.
            if (action.control == 255 && action.use % 2 == 0)
                RaisePortLost(connection.comPort);
            else if (action.control == 255)
                RaisePortBack(connection.comPort);
            else
                Perform(action);
            --nesting_;
        } else if (next_ >= actions_.size() && VirtualNow() - doneAt_ > kStopAfter) {
            // Shifted so that the same test serves for the repeat: at 10.0 s this becomes 12.0,
            // and the 3 s wait ends after 15.0, 5 s on. It is set before the stop callbacks in
            // case they pump events.
            doneAt_ = VirtualNow() + kStopRepeat - kStopAfter;
            StopEverything();
        }
    }

    bool Done() const { return next_ >= actions_.size(); }

    // The fake clock takes long steps while nothing is due; this moment keeps it from jumping past
    // the next action or stop.
    double WakeTime() const { return next_ < actions_.size() ? due_ : doneAt_ + kStopAfter; }

  private:
    static void StopEverything() {
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_LEFT_CLICK);
        CC_BTNStop(panelMain, MAIN_BTNStop, EVENT_COMMIT);
        if (const CallbackFn stop = CallbackNamed("CC_PICBTNStopRecord"))
            stop(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT);
    }

    const std::vector<UserAction>& actions_;
    size_t next_ = 0;
    double due_;
    double doneAt_ = 0.0;
    int nesting_ = 0;
};

// Values stay within 0 to 65535: index 2259 gives 65511, and 2260 would wrap to 4.
void WriteLinearisationFile(const std::string& dir) {
    std::ofstream out(std::filesystem::path(dir) / kLinearisationFile);
    for (int i = 0; i < kLinearisationTableSize; ++i) out << (i * 29) % 65536 << "\n";
}

// What the program's start-up leaves to the process's first run: the state a run left
// behind must not reach the next one.
void ResetLogicState() {
    // A program global that start-up does not set belongs in this list. If it is left out, a
    // result depends on the inputs run before and one saved input no longer reproduces it.
    sensorInfo = {};
    recorderFramesWanted = false;
    portLostText.clear();
    parameterFilePath.clear();
    std::fill(std::begin(rxBuffer), std::end(rxBuffer), 0);
    std::fill(std::begin(txFrame), std::end(txFrame), 0);
    std::fill(std::begin(replyWords), std::end(replyWords), 0);
    std::fill(std::begin(dataBlockBuffer), std::end(dataBlockBuffer), 0);
    std::fill(std::begin(rollBuffer), std::end(rollBuffer), 0.0);
    leftEdge = rightEdge = measValue = sensorTeachValue = sensorTolerance = edgeCount = 0;
    sideSelectA = sideSelectB = lightPower = maxValue = minValue = 0;
    calibratedValue = 0;
    lightPowerPending = false;
}

}  // namespace

// Read from the end: 14 bytes ending in 0x82 mean close the window and two actions, which start at
// byte 3, after a script of 3 bytes.
RunInput SplitInput(const uint8_t* data, size_t size) {
    RunInput input;
    if (size == 0) return input;
    input.closeWindow = (data[size - 1] & kCloseWindow) != 0;
    size_t count = (data[size - 1] & ~kCloseWindow) % (kMaxActions + 1);
    // Cut to the whole actions that fit, so actionsAt cannot drop below zero on a short input.
    count = std::min(count, (size - 1) / kActionBytes);
    const size_t actionsAt = size - 1 - count * kActionBytes;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* a = data + actionsAt + i * kActionBytes;
        // High byte first: 0x1F 0xD2 is 8146.
        input.actions.push_back({a[0], a[1], static_cast<uint16_t>(a[2] << 8 | a[3]), a[4]});
    }
    // Points into the caller's data without a copy, so the data must stay alive until the run is
    // over.
    input.script = data;
    input.scriptSize = actionsAt;
    return input;
}

std::vector<uint8_t> EncodeActions(const std::vector<UserAction>& actions, bool closeWindow) {
    std::vector<uint8_t> bytes;
    for (const auto& a : actions) {
        bytes.insert(bytes.end(), {a.control, a.use, static_cast<uint8_t>(a.value >> 8),
                                   static_cast<uint8_t>(a.value & 0xFF), a.delay});
    }
    // SplitInput takes the count modulo kMaxActions + 1, so only lists of up to kMaxActions read
    // back unchanged.
    bytes.push_back(static_cast<uint8_t>(actions.size() | (closeWindow ? kCloseWindow : 0)));
    return bytes;
}

void PrepareRuns(const std::string& panelDir, const std::string& dir) {
    if (!LoadPanelInfo(panelDir)) {
        std::fprintf(stderr, "no panel files in %s\n", panelDir.c_str());
        std::abort();
    }
    // Ids and callbacks are registered before CollectTargets, which looks both up by name and
    // leaves out controls that lack either.
    RegisterPanelControlIds();
    RegisterAllCallbacks();
    CollectTargets();
    runDir = dir;
    std::filesystem::create_directories(runDir);
    WriteLinearisationFile(runDir);
}

// Needs PrepareRuns first. If two panels share a control name, the panel collected earlier wins.
int ActionTarget(const std::string& name) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].info->name == name) return static_cast<int>(i);
    return -1;
}

void RunProgramOnce(const RunInput& input) {
    // Must come before SetEventHook, since it clears the hook and sets the clock to 0. The
    // linearisation file is kept because it is written only once per process.
    ResetRuntime(runDir, {kLinearisationFile});
    ResetLogicState();
    SetSensorScript({input.script, input.scriptSize});
    User user(input.actions);
    // Installed before start-up, so an action with a short delay can already strike during the
    // handshake.
    SetEventHook([&user] { user.Pump(); }, [&user] { return user.WakeTime(); });
    ProgramOptions options;
    options.device = "/dev/ttyUSB0";
    if (StartUp(options)) {
        while (!user.Done()) ProcessSystemEvents();
        if (input.closeWindow)
            CC_PANEL(panelMain, 0, EVENT_CLOSE);
        else
            CloseCom(connection.comPort);
    }
    // The hook holds a reference to the local user, so it has to go before this function returns.
    SetEventHook(nullptr, nullptr);
    DiscardAllPanels();
}

}  // namespace lt::fuzz
