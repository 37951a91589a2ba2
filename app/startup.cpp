// Start-up, the event loop and shutdown of the program.
#include "app/startup.h"

#include "app/logo.h"
#include "app/settings.h"
#include "app/settings_connection.h"
#include "app/subpanels.h"
#include "app/version.h"
#include "connect/connection_state.h"
#include "connect/handshake.h"
#include "connect/open_connection.h"
#include "connect/popup.h"
#include "display/display_tables.h"
#include "display/gui.h"
#include "link/com232.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/dependent_controls.h"
#include "params/held_blocks.h"
#include "params/linearisation.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "params/unsaved_ram.h"
#include "platform/first_paint.h"
#include "platform/runtime.h"
#include "recorder/recorder_ui.h"

namespace {

constexpr int kChildTop = 105;
constexpr int kChildLeft = 8;
constexpr int kPopupTop = 278;
constexpr int kPopupLeft = 336;
// The main panel keeps the place the panel file (and the screen) gives it.
constexpr int kOwnPosition = -1;

struct PanelSlot {
    int* handle;
    int parentIsMain;
    int resourceId;
    int top = kOwnPosition;
    int left = kOwnPosition;
};

// The panels the window shows at start, in their load order: the main panel, then Para1.
const PanelSlot kMainPanel[] = {{&panelMain, 0, MAIN}};
const PanelSlot kFirstChildPanels[] = {
    {&panelPara1, 1, PARA1, kChildTop, kChildLeft},
};
// Built once the window is on screen; start-up reads nothing from them before.
const PanelSlot kLaterPanels[] = {
    {&panelPara2, 1, PARA2, kChildTop, kChildLeft},
    {&panelConnect, 1, CONNECT, kPopupTop, kPopupLeft},
    {&panelRecorder, 1, RECORDER, kChildTop, kChildLeft},
    {&panelCalib, 1, CALIB, kChildTop, kChildLeft},
    {&panelStats, 1, STATS, kChildTop, kChildLeft},
    {&panelReplay, 0, REPLAY},
};

template <std::size_t N>
bool LoadPanels(const PanelSlot (&slots)[N]) {
    for (const auto& slot : slots) {
        *slot.handle =
            LoadPanel(slot.parentIsMain ? panelMain : 0, kPanelResourceFile, slot.resourceId);
        if (*slot.handle < 0) return false;
        if (slot.top != kOwnPosition) SetPanelPos(*slot.handle, slot.top, slot.left);
    }
    return true;
}

void InitLineGraph() {
    const auto& p0 = parameterSet.std0;
    DeleteGraphPlot(panelMain, MAIN_LineGraph, -1, VAL_IMMEDIATE_DRAW);
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, p0[6], 1.0);
    SetGraphCursor(panelMain, MAIN_LineGraph, 2, p0[4], 1.0);
    SetGraphCursor(panelMain, MAIN_LineGraph, 3, p0[5], 1.0);
    PlotRectangle(panelMain, MAIN_LineGraph, static_cast<double>(p0[6] - p0[8]), 0.0,
                  static_cast<double>(p0[6] + p0[7]), 0.25, VAL_GREEN, VAL_GREEN);
}

}  // namespace

bool LoadAllPanels() {
    return LoadPanels(kMainPanel) && LoadPanels(kFirstChildPanels) && LoadPanels(kLaterPanels);
}

void InitStartValues() {
    SetParameterDefaults();
    ForgetShownBlocks();
    ResetLinkState();
    linkClosing = false;
    ResetLinkControlsState();
    versionText = std::string("Version ") + kProgramVersion;
    buildText = "Build: 13/Nov/2013";
    programName = "T-VEK-LT-Zazir";
    SelectBranding(2);

    std::string dir;
    GetProjectDir(&dir);
    // An installed program's folder is the system's bin/: its settings are the user's.
    if (PanelsFromInstalledData()) dir = UserConfigDir();
    settingsPath = SettingsFilePath(dir);
    LoadAppSettings(SettingsLoadPath(dir));
    TakeStoredConnection(LoadedIpHistory());

    InitLineGraph();
    ResetRollSpan();
    FillDisplayTables();
    ClearLinearisationTable();
}

void InitLaterPanels() {
    ShowStartConnection(LoadedIpHistory());
    for (int panel : {panelPara2, panelConnect, panelRecorder, panelCalib})
        ShowShownBlocksOn(panel);
    RefreshDependentControls();
    SetDefaultRecordFile();
    SetCtrlVal(panelRecorder, RECORDER_StartDateIndicator, DateStr());
    ApplyLinkControlsDimming();
}

bool BuildLaterPanels() {
    bool built = true;
    for (const auto& slot : kLaterPanels) built = built && *slot.handle > 0;
    if (built) return true;
    if (!LoadPanels(kLaterPanels)) return false;
    InitLaterPanels();
    return true;
}

void InitGlobals() {
    InitStartValues();
    InitLaterPanels();
}

void ShowStartupPanels() {
    DisplayPanel(panelMain);
    DisplayPanel(panelPara1);
    SetActivePanel(panelMain);
    SetActiveCtrl(panelMain, MAIN_BTNStop);
}

void DiscardAllPanels() {
    DiscardComboBox(panelConnect, CONNECT_EDITIpAdress);
    for (int* panel : {&panelPara1, &panelPara2, &panelCalib, &panelRecorder, &panelStats,
                       &panelReplay, &panelConnect, &panelMain}) {
        if (*panel > 0) DiscardPanel(*panel);
        *panel = -1;
    }
}

void ShowConnectingInView() {
    SetLinkControlsDimmed(1);
    ShowConnecting();
    // The window shows what is going on before the port opens.
    ProcessSystemEvents();
}

void ConnectAtStartUp() {
    if (linkClosing) return;
    const int32_t opened = OpenConnection();
    if (linkClosing) return;
    if (opened != 0) {
        NoteConnectionFailure(statusText);
        ShowConnectionState();
        OpenConnectPopupAfterFailure();
        return;
    }
    ShowConnecting();  // rather than the port's own "RS232-Init successful!"
    ConnectAndIdentify(connection.comPort);
    if (linkClosing) return;
    RefreshDependentControls();
    int popupShown = 0;
    GetPanelAttribute(panelConnect, ATTR_PANEL_VISIBLE, &popupShown);
    // No echo: most often the sensor runs at another rate than the one stored; one that
    // answered too late runs at this rate on a slow line.
    if (popupShown && SensorAnsweredLate())
        SetStatus(statusText + " - " + LateAnswerReason() + ": check the adapter or the bridge",
                  true);
    else if (popupShown && connection.commType == 0)
        SetStatus(statusText + " - no answer at " +
                      std::to_string(BaudRateOfIndex(connection.baudIndex)) +
                      " baud: SEARCH in the Connect popup tries every rate",
                  true);
}

bool StartUp(const ProgramOptions& options) {
    if (!LoadPanels(kMainPanel)) return false;
    if (!LoadPanels(kFirstChildPanels)) return false;
    InstallHelpOnHover();
    if (options.reportFirstPaint) ReportFirstPaint(panelMain);
    if (options.reportConnection) ReportShownText(panelMain, MAIN_ConnectionState);
    InitStartValues();
    const std::string device = options.simulate ? kSimulatedDevice : options.device;
    ApplyCommandLineDevice(device);
    if (!device.empty()) UseSerialConnection();
    RefreshDependentControls();
    RefreshHelpBoxes();
    ShowStartupPanels();
    ShowConnectingInView();
    // The window tells when RAM holds values EEPROM does not.
    WatchRamAgainstEeprom(true);
    // What the window does not show at start is built while it is on screen.
    if (!BuildLaterPanels()) return false;
    ConnectAtStartUp();
    return true;
}

int RunProgram(const ProgramOptions& options) {
    RegisterPanelControlIds();
    RegisterAllCallbacks();
    if (!StartUp(options)) return -1;
    RunUserInterface();
    DiscardAllPanels();
    return 0;
}

int CC_PANEL(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_CLOSE) return 0;
    if (!KeepRamBeforeClosing()) return 0;
    // A close that came while the question was open (a signal) has ended the program.
    if (linkClosing) return 0;
    linkClosing = true;
    // Closed before start-up built the panels the window does not show at start: the
    // settings are read back from them.
    if (BuildLaterPanels()) SaveAppSettingsBeforeClosing(settingsPath);
    stopRequest = 1;
    Delay(0.2);
    CloseCom(connection.comPort);
    QuitUserInterface(0);
    return 0;
}
