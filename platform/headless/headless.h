// The runtime's user interface on plain values, without Qt: panels built from the panel
// files' start values, controls that keep numbers and texts the way the widgets do,
// graphs that read and count what they are given. Programs without a window (the
// command-line tool, the receive fuzzer) run the logic on it.
#pragma once

#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace lt::headless {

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
    int decimals = -1;   // -1: none given
    int precision = -1;  // how a number is written as text; -1: none given
    double value = 0.0;
    std::string text;
    std::vector<int> itemValues;  // rings
    std::vector<std::string> itemLabels;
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
// The same from the files' texts.
bool LoadPanelInfoFromTexts(const std::vector<std::string>& texts);
const PanelInfo* FindPanelInfo(int resourceId);

// Number attributes are the control attributes of ui.h (ATTR_DIMMED ...), by value.
inline constexpr int kNumberAttrs = 32;

struct Control {
    bool exists = false;
    const WidgetInfo* info = nullptr;
    double number = 0.0;
    // Numbers: the range, the decimals of a spin box or indicator, the precision a text
    // writes numbers with (-1: none).
    double minimum = std::numeric_limits<double>::lowest();
    double maximum = std::numeric_limits<double>::max();
    int decimals = 0;
    int precision = -1;
    std::string text;
    std::vector<int> itemValues;
    std::vector<std::string> itemLabels;  // set by the logic; empty: the panel file's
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

// Panels by handle (positive). Cleared by ResetControls.
std::map<int, Panel>& Panels();
Control* FindControl(int panel, int control);

// A callback of the logic, looked up by the name a panel file gives.
using CallbackFn = int (*)(int panel, int control, int event);
CallbackFn CallbackNamed(const std::string& name);

// Every panel discarded; handles count from 1 again.
void ResetControls();

}  // namespace lt::headless
