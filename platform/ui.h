// Panels, controls, events and callbacks of the runtime.
#pragma once

#include <string>

// Event numbers delivered to control callbacks.
enum {
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_RIGHT_CLICK = 5,
    EVENT_KEYPRESS = 7,
    EVENT_CLOSE = 11,
};

// Error codes of the user-interface operations.
enum {
    UIE_NO_ERROR = 0,
    UIE_BAD_HANDLE = -4,
    UIE_BAD_CONTROL = -5,
    UIE_BAD_ATTRIBUTE = -6,
    UIE_VALUE_NOT_IN_LIST = -7,
    UIE_FILE_ERROR = -12,
    UIE_RESOURCE_FILE = -20,
};

// Control attributes. Colours are 24-bit RGB values (0xRRGGBB).
enum CtrlAttribute {
    ATTR_DIMMED = 1,       // int 0/1
    ATTR_VISIBLE,          // int 0/1
    ATTR_TOP,              // int pixels
    ATTR_LEFT,             // int pixels
    ATTR_WIDTH,            // int pixels
    ATTR_HEIGHT,           // int pixels
    ATTR_TEXT_COLOR,       // int colour
    ATTR_TEXT_BGCOLOR,     // int colour
    ATTR_FRAME_COLOR,      // int colour (panel and control background)
    ATTR_LABEL_TEXT,       // string
    ATTR_PRECISION,        // int decimal places of a numeric control
    ATTR_MIN_VALUE,        // double
    ATTR_MAX_VALUE,        // double
    ATTR_INCR_VALUE,       // double
    ATTR_TEXT_BOLD,        // int 0/1
    ATTR_TEXT_POINT_SIZE,  // int
    ATTR_CTRL_MODE,        // VAL_HOT / VAL_INDICATOR
    // graphs
    ATTR_POINTS_PER_SCREEN,  // strip chart: points of one trace on the screen
    ATTR_NUM_TRACES,         // strip chart: number of traces
    ATTR_PLOT_BGCOLOR,       // int colour
    ATTR_XNAME,              // string
    ATTR_YNAME,              // string
    ATTR_XAXIS_VISIBLE,      // int 0/1
    ATTR_YAXIS_VISIBLE,      // int 0/1
    ATTR_XPRECISION,         // int
    ATTR_YPRECISION,         // int
    // stacking and hints
    ATTR_ZPLANE_POSITION,  // int: 0 is in front of every other control of the panel
    ATTR_TOOLTIP_TEXT,     // string shown while the pointer rests on the control
    ATTR_MARK_TEXT,        // string: a number indicator's short mark (a verdict)
    ATTR_GRAPH_HELD,       // int 0/1: the graph keeps its picture while plotting goes on
};

// Trace attributes of a strip chart, and plot attributes.
enum TraceAttribute {
    ATTR_TRACE_COLOR = 100,
    ATTR_TRACE_VISIBLE,
    ATTR_TRACE_LG_TEXT,
    ATTR_LINE_STYLE,
    ATTR_TRACE_THICKNESS,
};

// Panel attributes.
enum PanelAttribute {
    ATTR_PANEL_TOP = 200,
    ATTR_PANEL_LEFT,
    ATTR_PANEL_WIDTH,
    ATTR_PANEL_HEIGHT,
    ATTR_PANEL_VISIBLE,
    ATTR_PANEL_TITLE,
    ATTR_PANEL_BGCOLOR,
    ATTR_WINDOW_ZOOM,  // int: VAL_NO_ZOOM, VAL_MINIMIZE, VAL_MAXIMIZE (read only)
};

enum { VAL_HOT = 0, VAL_INDICATOR = 1 };
enum { VAL_NO_ZOOM = 0, VAL_MINIMIZE = 1, VAL_MAXIMIZE = 2 };

// Well-known colours.
enum : int {
    VAL_RED = 0xFF0000,
    VAL_GREEN = 0x00FF00,
    VAL_DK_GREEN = 0x008000,
    VAL_BLUE = 0x0000FF,
    VAL_BLACK = 0x000000,
    VAL_WHITE = 0xFFFFFF,
    VAL_GRAY = 0x808080,
    VAL_LT_GRAY = 0xC0C0C0,
    VAL_YELLOW = 0xFFFF00,
    VAL_MAGENTA = 0xFF00FF,
    VAL_CYAN = 0x00FFFF,
    VAL_DK_YELLOW = 0x808000,
    VAL_DK_RED = 0x800000,
    VAL_DK_BLUE = 0x000080,
    VAL_TRANSPARENT = 0x1000000,
};

// Control callbacks get panel handle, control id and event; they return 0.
using CtrlCallbackPtr = int (*)(int panel, int control, int event);

// The logic registers its callbacks by the names the panels give (`callback` property).
void RegisterCallback(const std::string& name, CtrlCallbackPtr fn);
CtrlCallbackPtr FindCallback(const std::string& name);

// Sets the resource file path used by LoadPanel when its file argument is a bare name.
void SetResourceDir(const std::string& dir);
// Whether the panels were loaded from the installed data folder (share/<package>/ beside
// the program's bin/) rather than from beside the program: an installed program.
bool PanelsFromInstalledData();

// Builds panel `resourceId` of resource file `file`; parent 0 = top level.
// Returns a positive handle or a negative error.
int LoadPanel(int parentPanel, const std::string& file, int resourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
// 1 when the window `panel` is on would draw a change made now at once, else 0: a window
// draws at most about 30 frames a second. A loop that changes controls faster than that
// sets them only when a frame is due. Without a window (headless) always 1.
int PanelFrameDue(int panel);
int DiscardPanel(int panel);
int SetPanelPos(int panel, int top, int left);
int GetPanelAttribute(int panel, int attribute, int* value);
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const std::string& value);
int SetActivePanel(int panel);
int SetActiveCtrl(int panel, int control);
// Resource id a panel handle was loaded from, or negative.
int PanelResourceId(int panel);

// Values. Numeric controls take and give any of the numeric types; rings give the
// value of the selected item; strings are for text controls (a text box's whole text is
// replaced). Setting never fires a callback.
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, unsigned int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const std::string& value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, unsigned short* value);
int GetCtrlVal(int panel, int control, short* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, std::string* value);

int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, double* value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value);
int GetCtrlBoundingRect(int panel, int control, int* top, int* left, int* height, int* width);

// Rings: label and value of item `index`.
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value);
int GetNumListItems(int panel, int control, int* count);
// The index of the ring's first item of value `value`, or UIE_VALUE_NOT_IN_LIST.
int GetIndexFromValue(int panel, int control, int* index, int value);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);

// Text boxes (multi-line text: help boxes, status boxes, file-name boxes).
int ResetTextBox(int panel, int control, const std::string& text);
int ReplaceTextBoxLine(int panel, int control, int line, const std::string& text);

// Creates a picture control (no label) at top/left; returns its control id.
int NewPictureCtrl(int panel, int top, int left);
// Creates a text-message control (no label) showing `text`; returns its control id.
int NewTextMsgCtrl(int panel, int top, int left, const std::string& text);
// A bare file name is looked for in the program's directory.
int DisplayImageFile(int panel, int control, const std::string& path);

int SetWaitCursor(int on);

// Help on hover: `textOf` gives a control's help text ("" for none), shown as its tooltip
// unless the control has a tooltip of its own. Escape in any panel first asks `dismiss`,
// which returns non-zero when it closed something (the key then goes no further).
void InstallHelpHooks(const char* (*textOf)(int panel, int control), int (*dismiss)());
// F1 in any panel runs `showKeys` (the help on the keys).
void InstallKeysHelp(int (*showKeys)());

// Event loop.
int RunUserInterface();
int QuitUserInterface(int code);
