// The help table and the help boxes' show/hide behaviour.
#include "panels/help_texts.h"

#include <algorithm>

#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/keys_help.h"
#include "platform/runtime.h"

namespace {

// Finds the help text of a control and shows it in one of three text boxes, two on the main panel
// and one on the connect panel. ShowHelp takes the table row from FindHelp, gets the box from
// PlaceOf, works out a position from the anchor's rectangle, limits it with KeepInside and flips
// the box's visibility. HelpTextOf delivers the same text without touching a box, and
// InstallHelpOnHover passes it to the runtime with HideOpenHelp. Whether help is open is not
// stored here but read back from ATTR_VISIBLE, so the panels must be loaded before a box is used.
enum HelpBox { kBox1, kBox2, kPopupBox };

// Where a help box goes, relative to the bounding rectangle of its anchor control:
// left = rect.left + widths * rect.width + dx, top = rect.top + dy.
struct HelpEntry {
    // Rows hold resource ids because panel handles are set only at start-up; FindHelp converts the
    // handle it is given before comparing.
    int resource;  // panel resource id of the control
    int control;
    // Looked up on the panel passed to ShowHelp, so it must lie on the same panel as the control.
    // It usually is the control itself; the video and data graphs use the roll graph, which puts
    // all three graph helps in one place.
    int anchor;  // the control whose rectangle places the box
    HelpBox box;
    // Multiplier of the anchor's width: 1 starts from its right edge, 0 from its left edge, -1
    // from one width to the left of it. With -1 and dx -100, an anchor at left 600 and 60 wide
    // puts the box at 600 - 60 - 100 = 440.
    int widths;
    int dx;
    int dy;
    const char* text;
};

constexpr const char* kGraphHelp =
    "VIDEO-GRAPH-WINDOW:\nVisualizes the actual video signal\nof the CCD-sensor. The video "
    "signal\nrepresents the analog-value of each pixel.\nBecause of the limited baudrate of "
    "the\nserial RS232 interface, the graph is\nrefreshed slowly.\n";

// TextOf recognises this text by its pointer, so the table row has to name this constant; a
// literal with the same words in the row would not reliably match.
constexpr const char* kToleranceLowHelp =
    "TOLERANCE-LOW:\nNumerical input field to preset the lower\ntolerance limit in [pixel] = "
    "distance to\nthe teach-in-value.";
// Sensors before firmware 3.03 have one tolerance for both limits.
constexpr const char* kToleranceValueHelp =
    "TOLERANCE-VALUE:\nNumerical input field to preset the lower\nand upper tolerance limit in "
    "[pixel] \nat the hardware.";
// Major version times 100 plus minor, so 3.03 is 303. The comparison is "less than": 302 gets the
// single-tolerance text and 303 the separate one.
constexpr unsigned kTwoToleranceFirmware = 303;

// The search stops at the first row that matches panel and control, so a second row for the same
// pair would have no effect. A control without a row simply has no help. Rows that share a HelpBox
// also share one widget, so their texts replace each other.
const HelpEntry kHelpTable[] = {
    {MAIN, MAIN_BTNRun, MAIN_BTNRun, kBox1, 1, 10, -10,
     "RUN-BUTTON:\nStart the continuosly serial RS232-data-\ntransfer between PC and T-VEK "
     "sensor...\nA frame of 16 meas.-values is transferred!"},
    {MAIN, MAIN_BTNStop, MAIN_BTNStop, kBox1, 1, 10, -10,
     "STOP-BUTTON:\nStops the serial RS232-data-transfer\nbetween PC and T-VEK sensor."},
    {MAIN, MAIN_BTNVideo, MAIN_BTNVideo, kBox1, 1, 10, -10,
     "VIDEO-BUTTON:\nTransfer video-signal (pixel information)\n= intensity profile at "
     "CCD-line, via\nserial communication interface to PC."},
    {MAIN, MAIN_BTNData, MAIN_BTNData, kBox1, 1, 10, -10,
     "DATA-BUTTON:\nTransfer intern-trigger-buffer via\nserial communication interface to PC."},
    {MAIN, MAIN_ButtonReset, MAIN_ButtonReset, kBox1, 1, 10, -10,
     "RESET-BUTTON:\nReset the actual maxima und minima\nvalues at the T-VEK-hardware.\nNo "
     "software/hardware reset is done !"},
    {MAIN, MAIN_ZoomToggle, MAIN_ZoomToggle, kBox1, 1, 10, -10,
     "ZOOM-TOGGLE-BUTTON:\nActivate / Deactivate automatic\nzoom function for y-axis of "
     "\nmeasurement-values. RUN-mode"},
    {MAIN, MAIN_HoldToggle, MAIN_HoldToggle, kBox1, 1, 10, -10,
     "HOLD-TOGGLE-BUTTON (key H):\nFreeze the graphs to read, zoom and\nmeasure them. RUN, VIDEO "
     "and DATA\ngo on underneath.\nAll keys: F1"},
    {MAIN, MAIN_BTNSend, MAIN_BTNSend, kBox1, 1, 20, -20,
     "SEND-BUTTON:\nSend parameter-frame to EEPROM- or\nRAM-memory of the T-VEK-sensor!"},
    {MAIN, MAIN_BTNGet, MAIN_BTNGet, kBox1, 1, 20, -20,
     "GET-BUTTON:\nGet parameter-frame of T-VEK sensor\nfrom EEPROM- or RAM-memory ..."},
    {MAIN, MAIN_BTNCompare, MAIN_BTNCompare, kBox1, 1, 20, -20,
     "COMPARE-BUTTON (Ctrl+D):\nEvery parameter side by side: panels,\nRAM, EEPROM and parameter "
     "files ..."},
    {MAIN, MAIN_BTNReport, MAIN_BTNReport, kBox1, 1, 20, -20,
     "REPORT-BUTTON:\nCommissioning report as HTML or PDF:\nsensor, RAM and EEPROM, statistics,\n"
     "line graph and intensity profile ..."},
    {MAIN, MAIN_NEDITEdgeLeft, MAIN_NEDITEdgeLeft, kBox1, 1, 10, -20,
     "E-BEG:\nSet evaluation begin at the T-VEK sensor\nEvaluation starts with this pixel ..."},
    {MAIN, MAIN_NEDITEdgeRight, MAIN_NEDITEdgeRight, kBox1, -1, -100, -20,
     "E-END:\nSet evaluation end at the T-VEK sensor\nEvaluation ends with this pixel ..."},
    {MAIN, MAIN_RollGraph, MAIN_RollGraph, kBox2, 0, 80, 40,
     "ROLL-GRAPH-WINDOW:\nVisualizes the actual measurement value\nin pixel. The Graph is "
     "displayed in a\n'roll-mode', the latest value is rolling from\nthe left (index=100) to "
     "the right.\nThe baudrate of the serial rs232-interface\nlimits the update-rate of this "
     "graph."},
    {MAIN, MAIN_VideoGraph, MAIN_RollGraph, kBox2, 0, 80, 40, kGraphHelp},
    {MAIN, MAIN_DataGraph, MAIN_RollGraph, kBox2, 0, 80, 40, kGraphHelp},
    {MAIN, MAIN_TOGGBTNConnect, MAIN_TOGGBTNConnect, kBox1, 1, 10, -35,
     "CONNECT-BUTTON:\nOpens a popup-window to preset some\nsettings for the serial rs232 "
     "data-transfer"},
    {PARA1, PARA1_DROPevalmode, PARA1_DROPevalmode, kBox1, 1, 20, -10,
     "EVALUATION-MODE:\nDrop-down element to select an\nevaluation mode at the T-VEK-sensor."},
    {PARA1, PARA1_DROPhardware, PARA1_DROPhardware, kBox1, 1, 20, -10,
     "HARDWARE OPERATION-MODE:\nDrop-down element to enable or disable \nharware components "
     "e.g. the button or\npotentiometer at the T-VEK-housing."},
    {PARA1, PARA1_DROPpolarity, PARA1_DROPpolarity, kBox1, 1, 20, -10,
     "POLARITY:\nDrop-down element to change the polarity\n(0V,+24VDC) of the digital outputs "
     "OUT0,\nand OUT1 at the T-VEK-sensor."},
    {PARA1, PARA1_DROPaverage, PARA1_DROPaverage, kBox2, 1, 20, -10,
     "AVERAGE:\nNumber of CCD-scans which are stored\nin a ring-buffer. On each "
     "main-loop\n-cycle a mean-value is calculated\nfrom the ring-buffer.\nThe switching "
     "frequency is not reduced!\nAveraging affects the analog output\nvoltage (smoothing)."},
    {PARA1, PARA1_DROPanaMode, PARA1_DROPanaMode, kBox1, 1, 20, -10,
     "ANALOG-OUT:\nDrop-down element to preset the mode\nof the analog output. The "
     "analog-output\nis connected to /pin8/red/8-pole socket."},
    {PARA1, PARA1_DROPzoomMode, PARA1_DROPzoomMode, kBox1, 1, 20, -10,
     "ZOOM-MODE:\nDrop-down element to preset the zoom \nmode of the analog output. \n"},
    {PARA1, PARA1_NEDITToleranceUP, PARA1_NEDITToleranceUP, kBox1, 1, 20, -10,
     "TOLERANCE-HIGH:\nNumerical input field to preset the upper\ntolerance limit in [pixel] "
     "= distance to\nthe teach-in-value."},
    {PARA1, PARA1_NEDITToleranceLO, PARA1_NEDITToleranceLO, kBox1, 1, 20, -10, kToleranceLowHelp},
    {PARA2, PARA2_DROPtrigmode, PARA2_DROPtrigmode, kBox1, 1, 20, -10,
     "TRIGGER-MODE:\nSelect a trigg.-mode at the T-VEK-sensor.\nFor external trigger mode "
     "IN0=Pin3[green]\nof 8-pole. female plc-connector is used !"},
    {PARA2, PARA2_SLIDEpower, PARA2_SLIDEpower, kBox1, 1, 170, -10,
     "POWER:\nWith this slider, the power of the light-\nsource at the T-VEK-sensor can be "
     "set."},
    {PARA2, PARA2_SLIDEVideoThreshold, PARA2_SLIDEVideoThreshold, kBox1, 1, 50, -10,
     "V-THD:\nWith this slider, the video-threshold for\nthe calculation of the edges can be "
     "set.\nIt is displayed by the green horiz. line!"},
    {PARA2, PARA2_NUMTriggThreshold, PARA2_NUMTriggThreshold, kBox1, 1, 30, -10,
     "V-THD:\nWith edit-field, the trigger-threshold for\nthe internal trigger function can "
     "be set.\nIt is displayed by the black horiz. line!"},
    {PARA2, PARA2_DROPpowermode, PARA2_DROPpowermode, kBox1, 1, 25, -10,
     "PMODE:\nWith this drop-down, the working-mode\nof the light-source at the "
     "T-VEK-sensor can be set."},
    {PARA2, PARA2_ButtonTeach, PARA2_ButtonTeach, kBox1, 0, 90, -10,
     "TEACH-BUTTON:\nStart teach procedure at T-VEK-sensor.\nThe actual pixel-position == "
     "teach value"},
    {PARA2, PARA2_NEDITTeach, PARA2_NEDITTeach, kBox1, 0, 250, -10,
     "TEACH-VALUE:\nNumerical input field to preset\nan actual pixel-position == teach value"},
    {CALIB, CALIB_BINSWopmode, CALIB_BINSWopmode, kBox1, 1, 160, -10,
     "OPERATION-MODE:\nBinary-switch to set the operation mode\nof the CCD-receiver."},
    {CONNECT, CONNECT_CBTNTryToConnect, CONNECT_CBTNTryToConnect, kPopupBox, 0, 15, -65,
     "TRY TO CONNECT BUTTON:\nOutputs a serial data-frame to sensor and\nwaiting for an echo! "
     "The data-frame is sent\nwith the preset baudrate and com port number."},
    {CONNECT, CONNECT_CBTNAcceptComSetting, CONNECT_CBTNAcceptComSetting, kPopupBox, 0, 10, -65,
     "ACCEPT COM SETTINGS BUTTON:\nExit the CONNECT-popup-window !\nStore actual settings for "
     "baudrate and com port number."},
    {CONNECT, CONNECT_CBTNDiscardComSetting, CONNECT_CBTNDiscardComSetting, kPopupBox, 0, -200, -65,
     "DISCARD BUTTON:\nExit the CONNECT-popup-window !\nUse old settings for baudrate and com "
     "port number."},
};

// The result points into the static table and stays valid for the whole run; callers must handle
// nullptr for a control without a row.
const HelpEntry* FindHelp(int panel, int control) {
    const int resource = PanelResourceId(panel);
    for (const auto& entry : kHelpTable)
        if (entry.resource == resource && entry.control == control) return &entry;
    return nullptr;
}

const char* TextOf(const HelpEntry& entry) {
    // The version source may be unset. The version then counts as 0, which is below 303 and
    // selects the single-tolerance text.
    const unsigned firmware = sensorFirmwareVersion ? sensorFirmwareVersion() : 0;
    if (entry.text == kToleranceLowHelp && firmware < kTwoToleranceFirmware)
        return kToleranceValueHelp;
    return entry.text;
}

struct BoxPlace {
    int panel;
    int control;
};

// Reads the panel handles at each call instead of keeping them in a table, because they are
// negative until the panels are loaded.
BoxPlace PlaceOf(HelpBox box) {
    switch (box) {
        case kBox1:
            return {panelMain, MAIN_HelpBox1};
        case kBox2:
            return {panelMain, MAIN_HelpBox2};
        case kPopupBox:
            break;
    }
    // kPopupBox leaves the switch to reach this return, which also gives the function a result on
    // the path after the switch.
    return {panelConnect, CONNECT_PopupHelpBox};
}

void HideBox(HelpBox box) {
    const BoxPlace place = PlaceOf(box);
    SetCtrlAttribute(place.panel, place.control, ATTR_VISIBLE, 0);
}

bool BoxShown(HelpBox box) {
    const BoxPlace place = PlaceOf(box);
    // Starts at 0 so that a box counts as hidden unless the runtime reports otherwise.
    int visible = 0;
    GetCtrlAttribute(place.panel, place.control, ATTR_VISIBLE, &visible);
    return visible != 0;
}

// Escape closes whatever help is open.
int HideOpenHelp() {
    int closed = 0;
    for (HelpBox box : {kBox1, kBox2, kPopupBox}) {
        // Hidden boxes are skipped so that the result counts only boxes really closed; 0 tells the
        // caller that no help was open.
        if (!BoxShown(box)) continue;
        HideBox(box);
        ++closed;
    }
    return closed;
}

// A box beside a control near the panel's edge would stick out of a small window.
int KeepInside(int panel, int attribute, int extentAttribute, int control, int position) {
    int panelExtent = 0, extent = 0;
    GetPanelAttribute(panel, attribute, &panelExtent);
    GetCtrlAttribute(panel, control, extentAttribute, &extent);
    // The lower bound is applied last, so a box larger than its panel starts at 0 and keeps its
    // beginning in view. Panel 800, box 300, position 650 gives 500; panel 200 with the same box
    // gives -100 and then 0.
    return std::max(0, std::min(position, panelExtent - extent));
}

// Other events are ignored, and the result is 0 whether or not the box was hidden.
int HideBoxOn(HelpBox box, int event) {
    if (event == EVENT_LEFT_CLICK || event == EVENT_RIGHT_CLICK) HideBox(box);
    return 0;
}

}  // namespace

// Returns an empty string, not nullptr, for a control without help, so the result can be used as
// text directly.
const char* HelpTextOf(int panel, int control) {
    const HelpEntry* entry = FindHelp(panel, control);
    return entry ? TextOf(*entry) : "";
}

// Works as a toggle: repeating the call for a control closes its help again. Returns 0 with or
// without a table row.
int ShowHelp(int panel, int control) {
    const HelpEntry* entry = FindHelp(panel, control);
    if (!entry) return 0;
    const BoxPlace place = PlaceOf(entry->box);
    int top = 0, left = 0, height = 0, width = 0;
    GetCtrlBoundingRect(panel, entry->anchor, &top, &left, &height, &width);
    // Controls of a sub-panel are placed in the sub-panel; the box lives on the main panel.
    if (panel != place.panel && place.panel == panelMain) {
        // Adds the sub-panel's own position: a control at left 20 on a sub-panel at left 300
        // counts as left 320 on the main panel. Rows of the connect panel skip this, as their box
        // is on the same panel as the control.
        int panelTop = 0, panelLeft = 0;
        GetPanelAttribute(panel, ATTR_PANEL_TOP, &panelTop);
        GetPanelAttribute(panel, ATTR_PANEL_LEFT, &panelLeft);
        top += panelTop;
        left += panelLeft;
    }
    // For the run button's row (widths 1, dx 10), an anchor at left 100 and 80 wide gives 100 + 80
    // + 10 = 190 before the limit is applied. The position is set before the visibility changes,
    // so the box does not appear at its old place first.
    SetCtrlAttribute(place.panel, place.control, ATTR_LEFT,
                     KeepInside(place.panel, ATTR_PANEL_WIDTH, ATTR_WIDTH, place.control,
                                left + entry->widths * width + entry->dx));
    SetCtrlAttribute(
        place.panel, place.control, ATTR_TOP,
        KeepInside(place.panel, ATTR_PANEL_HEIGHT, ATTR_HEIGHT, place.control, top + entry->dy));
    if (entry->box == kPopupBox)
        SetCtrlAttribute(place.panel, place.control, ATTR_ZPLANE_POSITION, 0);
    int visible = 0;
    GetCtrlAttribute(place.panel, place.control, ATTR_VISIBLE, &visible);
    SetCtrlAttribute(place.panel, place.control, ATTR_VISIBLE, visible ? 0 : 1);
    // Filled on each call because many rows share a box and the tolerance text depends on the
    // firmware version at that moment.
    ResetTextBox(place.panel, place.control, TextOf(*entry));
    return 0;
}

// HelpTextOf and HideOpenHelp are handed over as functions, so their signatures have to stay in
// step with what InstallHelpHooks expects.
void InstallHelpOnHover() {
    InstallHelpHooks(HelpTextOf, HideOpenHelp);
    InstallKeysHelp(ShowKeysHelp);
}

// A left or right click closes the first box. The box is fixed by the callback, not taken from the
// panel and control arguments, so each of the three callbacks belongs to one box.
int CC_HelpText1(int /*panel*/, int /*control*/, int event) {
    return HideBoxOn(kBox1, event);
}

int CC_HelpText2(int /*panel*/, int /*control*/, int event) {
    return HideBoxOn(kBox2, event);
}

int CC_HelpText3(int /*panel*/, int /*control*/, int event) {
    return HideBoxOn(kPopupBox, event);
}

namespace {

// Resting place of both main-panel boxes while hidden; ShowHelp computes a new position each time
// before it flips the visibility.
constexpr int kHelpBoxTop = 110;
constexpr int kHelpBoxLeft = 10;

}  // namespace

// Puts the two main-panel boxes back into their hidden starting state and leaves the connect
// panel's box untouched. It needs a valid panelMain, so the main panel has to be loaded first.
void RefreshHelpBoxes() {
    for (int box : {MAIN_HelpBox1, MAIN_HelpBox2}) {
        SetCtrlAttribute(panelMain, box, ATTR_LEFT, kHelpBoxLeft);
        SetCtrlAttribute(panelMain, box, ATTR_TOP, kHelpBoxTop);
        SetCtrlAttribute(panelMain, box, ATTR_VISIBLE, 0);
    }
    // Filler text that is not meant to be read: the boxes are hidden here, and ShowHelp replaces
    // the content whenever it opens one.
    ResetTextBox(panelMain, MAIN_HelpBox1, "HELPTEXT1");
    ResetTextBox(panelMain, MAIN_HelpBox2, "HELPTEXT2");
}
