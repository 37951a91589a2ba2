// ui.h on plain values: panels built from the panel files' start values, controls that
// keep numbers and texts the way the widgets do (ranges, rounding, ring items).
#include <algorithm>
#include <cmath>

#include "platform/combobox.h"
#include "platform/control_ids.h"
#include "platform/control_rules.h"
#include "platform/elided_text.h"
#include "platform/first_paint.h"
#include "platform/headless/headless.h"
#include "platform/panel_keys.h"
#include "platform/ui.h"

namespace lt::headless {

namespace {

// Counts up with each loaded panel. Discarding a panel does not free its number, so an old handle
// cannot reach a newer panel until ResetControls starts again at 1.
int nextHandle = 1;

// A control without `info`, such as one made by NewPictureCtrl, is of no class: every test built
// on this one is false for it.
bool Is(const Control& c, const char* className) {
    return c.info && c.info->className == className;
}
// A combo box is a ring only while it has item values. Without them IsText takes it, so the first
// item ReplaceListItem adds turns it from text to ring, and its value is then read from `number`
// instead of `text`.
bool IsRing(const Control& c) {
    return Is(c, "QComboBox") && !c.itemValues.empty();
}
bool IsText(const Control& c) {
    return Is(c, "QLineEdit") || Is(c, "TextDisplay") || Is(c, "QLabel") ||
           Is(c, "QPlainTextEdit") || (Is(c, "QComboBox") && c.itemValues.empty());
}
bool IsIntegral(const Control& c) {
    return Is(c, "QSpinBox") || Is(c, "QSlider") || Is(c, "QProgressBar");
}
// Controls with decimals of their own (the others write numbers with their precision).
bool HasDecimals(const Control& c) {
    // For these two `decimals` rules both the rounding and the text; for the others `precision` is
    // used.
    return Is(c, "NumericDisplay") || Is(c, "QDoubleSpinBox");
}
bool HasRange(const Control& c) {
    return HasDecimals(c) || IsIntegral(c);
}

// A spin box rounds a number as its text shows it (1.0005 shows as 1.000 at 3 decimals).
double SpinBoxValue(double v, int decimals, double minimum, double maximum) {
    double rounded = 0.0;
    lt::platform::ParseNumber(lt::platform::NumberText(v, decimals, false), &rounded);
    // Clamped after rounding, since rounding can step over a limit: 99.996 at 2 decimals becomes
    // 100.00, and a maximum of 99.99 brings it back.
    return std::clamp(rounded, minimum, maximum);
}

// Stores `v` the way the control's class would hold it. Only a ring can refuse a number; the
// others round or clamp it, or take it as it is. `integral` matters to text controls alone, which
// keep the written number and not its value.
int SetNumber(Control& c, double v, bool integral) {
    if (IsRing(c)) {
        const int value = lt::platform::RoundedTo(v);
        // A number that is no item's value leaves the ring as it was.
        if (std::find(c.itemValues.begin(), c.itemValues.end(), value) == c.itemValues.end())
            return UIE_VALUE_NOT_IN_LIST;
        c.number = value;
    } else if (IsText(c)) {
        c.text = lt::platform::NumberText(v, c.precision, integral);
    } else if (Is(c, "NumericDisplay")) {
        c.number = lt::platform::IndicatorValue(v, c.decimals, c.minimum, c.maximum);
    } else if (Is(c, "QDoubleSpinBox")) {
        c.number = SpinBoxValue(v, c.decimals, c.minimum, c.maximum);
    } else if (IsIntegral(c)) {
        c.number = std::clamp<double>(lt::platform::RoundedTo(v), c.minimum, c.maximum);
    } else if (Is(c, "QPushButton") || Is(c, "QCheckBox") || Is(c, "QRadioButton")) {
        // A push button that is not checkable has no state to keep: the call succeeds and changes
        // nothing. For the rest any number but 0 is stored as 1.
        if (c.info->checkable || !Is(c, "QPushButton")) c.number = v != 0.0;
    } else {
        // Controls without `info` end here too. NaN is stored as 0.
        c.number = std::isnan(v) ? 0.0 : v;
    }
    return 0;
}

// A new range or decimals hold the value at once, as a widget's do.
void HoldValue(Control& c) {
    // Writes the stored number back through SetNumber, which applies the new limits and decimals.
    // Text, rings and buttons have no range and are left alone.
    if (HasRange(c)) SetNumber(c, c.number, false);
}

double GetNumber(const Control& c) {
    // A text control keeps no number, so its text is parsed at each read; text that is not a
    // number reads as 0, without an error.
    if (!IsText(c)) return c.number;
    double v = 0.0;
    return lt::platform::ParseNumber(c.text, &v) ? v : 0.0;
}

// The label of a ring's item: the logic's, or the panel file's.
std::string RingLabel(const Control& c, size_t index) {
    // An empty label counts as not set and falls back to the panel file's. An index past both
    // lists gives an empty label.
    if (index < c.itemLabels.size() && !c.itemLabels[index].empty()) return c.itemLabels[index];
    return index < c.info->itemLabels.size() ? c.info->itemLabels[index] : std::string();
}

int RingIndexOfLabel(const Control& c, const std::string& label) {
    // Where two items share a label, the first one wins.
    for (size_t i = 0; i < c.itemValues.size(); ++i)
        if (RingLabel(c, i) == label) return static_cast<int>(i);
    return -1;
}

// What a control shows: its text, a ring's label, a number as the control writes it.
std::string GetText(const Control& c) {
    if (IsText(c) || !c.info) return c.text;
    if (IsRing(c)) {
        // The current number may be missing from the list, as after ReplaceListItem changes the
        // selected item's value. The index is then the list's size, and RingLabel's bounds checks
        // keep the lookup inside its lists.
        const auto it = std::find(c.itemValues.begin(), c.itemValues.end(), c.number);
        return RingLabel(c, static_cast<size_t>(it - c.itemValues.begin()));
    }
    if (HasDecimals(c)) return lt::platform::NumberText(c.number, c.decimals, false);
    if (Is(c, "QSpinBox")) return lt::platform::NumberText(c.number, -1, true);
    return lt::platform::NumberText(c.number, c.precision, true);
}

template <typename Int>
int GetInteger(int panel, int control, Int* value) {
    // FindControl does not say which part was wrong, so an unknown panel gives UIE_BAD_CONTROL
    // here too, unlike in the calls that use WithControl. *value is left alone on failure.
    const Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    *value = lt::platform::RoundedTo<Int>(GetNumber(*c));
    return 0;
}

// A widget's range when the panel file gives none.
void DefaultRange(const WidgetInfo& w, Control* c) {
    // The class's limits come first and the panel file's overwrite them. A NumericDisplay gets
    // none from its class: without a range in the file it keeps the limits a new Control has.
    if (Is(*c, "QDoubleSpinBox")) c->maximum = 99.99;
    if (Is(*c, "QSpinBox") || Is(*c, "QSlider")) c->maximum = 99;
    if (Is(*c, "QProgressBar")) c->maximum = 100;
    if (HasRange(*c) && !Is(*c, "NumericDisplay")) c->minimum = 0;
    if (w.hasRange) {
        c->minimum = w.minimum;
        c->maximum = w.maximum;
    }
}

Control StartControl(const WidgetInfo& w) {
    Control c;
    c.exists = true;
    // A pointer, not a copy: the panel file's data must outlive the templates and every panel
    // copied from them.
    c.info = &w;
    DefaultRange(w, &c);
    // A negative number of decimals means the file gives none.
    c.decimals = w.decimals >= 0 ? w.decimals : 2;
    c.precision = w.precision;
    c.text = w.text;
    c.itemValues = w.itemValues;
    // One label per value, all empty at first, so that RingLabel shows the file's until the logic
    // sets its own. Whoever adds a value must add a label too, as ReplaceListItem does.
    c.itemLabels.resize(c.itemValues.size());
    c.number = w.value;
    // A ring's number is its item's value, not the index, so it replaces the number set above. An
    // index past the end picks the last item; the list is not empty here, so size() - 1 cannot
    // wrap.
    if (!c.itemValues.empty())
        c.number = c.itemValues[std::clamp<size_t>(w.currentIndex, 0, c.itemValues.size() - 1)];
    c.numberAttrs[ATTR_DIMMED] = w.enabled ? 0 : 1;
    c.numberAttrs[ATTR_VISIBLE] = w.visible ? 1 : 0;
    return c;
}

}  // namespace

std::map<int, Panel>& Panels() {
    static std::map<int, Panel> panels;
    return panels;
}

// Gives nullptr for an unknown panel, an id out of range or an unused slot. The pointer leads into
// the panel's vector: adding a control with NewPictureCtrl may move the controls, so it must not
// be kept across that.
Control* FindControl(int panel, int control) {
    const auto p = Panels().find(panel);
    if (p == Panels().end() || control < 0) return nullptr;
    auto& controls = p->second.controls;
    if (static_cast<size_t>(control) >= controls.size() || !controls[control].exists)
        return nullptr;
    return &controls[control];
}

// The panel a resource starts as, built once per resource.
const Panel& PanelTemplate(int resourceId) {
    // Outlives ResetControls, which clears only the loaded panels. A map does not move its
    // elements, so the returned reference stays valid as more templates are added.
    static std::map<int, Panel> templates;
    auto it = templates.find(resourceId);
    if (it != templates.end()) return it->second;
    Panel panel;
    panel.resourceId = resourceId;
    // An unknown resource would be kept as a panel without controls; LoadPanel asks FindPanelInfo
    // first, so it never gets that far from there.
    if (const PanelInfo* info = FindPanelInfo(resourceId)) {
        for (const auto& w : info->widgets) {
            const int id = ControlId(resourceId, w.name);
            if (id <= 0) continue;
            // Ids index the vector and may come in any order, so it grows to the highest seen: id
            // 7 in an empty panel makes 8 slots. The gaps are what the `exists` test in
            // FindControl is for.
            if (static_cast<size_t>(id) >= panel.controls.size()) panel.controls.resize(id + 1);
            panel.controls[id] = StartControl(w);
        }
    }
    return templates.emplace(resourceId, std::move(panel)).first->second;
}

void ResetControls() {
    // Every handle given out so far is void after this, and the same numbers are given out again.
    Panels().clear();
    nextHandle = 1;
}

}  // namespace lt::headless

using lt::headless::Control;
using lt::headless::FindControl;
using lt::headless::Panels;

void SetResourceDir(const std::string&) {}
bool PanelsFromInstalledData() {
    return false;
}

int LoadPanel(int parentPanel, const std::string&, int resourceId) {
    // Checked before a handle is taken, so a failed load uses up no number.
    if (!lt::headless::FindPanelInfo(resourceId)) return UIE_RESOURCE_FILE;
    const int handle = lt::headless::nextHandle++;
    // A copy of the template: two panels of one resource change independently, and neither changes
    // what the next load starts from.
    lt::headless::Panel& panel = Panels()[handle] = lt::headless::PanelTemplate(resourceId);
    panel.parent = parentPanel;
    return handle;
}

namespace {

template <typename Op>
int WithPanel(int panel, Op op) {
    const auto it = Panels().find(panel);
    return it == Panels().end() ? UIE_BAD_HANDLE : op(it->second);
}

template <typename Op>
int WithControl(int panel, int control, Op op) {
    // The panel is looked up by itself first, to tell a bad handle from a bad control; FindControl
    // gives nullptr for both.
    if (Panels().find(panel) == Panels().end()) return UIE_BAD_HANDLE;
    Control* c = FindControl(panel, control);
    return c ? op(*c) : UIE_BAD_CONTROL;
}

}  // namespace

int DisplayPanel(int panel) {
    // The comma sets the flag and makes 0, the success code, the lambda's result.
    return WithPanel(panel, [](lt::headless::Panel& p) { return p.visible = true, 0; });
}
int HidePanel(int panel) {
    return WithPanel(panel, [](lt::headless::Panel& p) { return p.visible = false, 0; });
}
int DiscardPanel(int panel) {
    // Only this panel goes: panels loaded with it as their parent stay until they are discarded
    // themselves.
    return Panels().erase(panel) ? 0 : UIE_BAD_HANDLE;
}
int SetPanelPos(int panel, int, int) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}
int GetPanelAttribute(int panel, int attribute, int* value) {
    // Visibility is the one attribute kept for a panel; any other reads as 0 and still succeeds.
    return WithPanel(panel, [&](lt::headless::Panel& p) {
        *value = attribute == ATTR_PANEL_VISIBLE ? p.visible : 0;
        return 0;
    });
}
int SetPanelAttribute(int panel, int attribute, int value) {
    return WithPanel(panel, [&](lt::headless::Panel& p) {
        if (attribute == ATTR_PANEL_VISIBLE) p.visible = value != 0;
        return 0;
    });
}
int SetPanelAttribute(int panel, int, const std::string&) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}
int SetActivePanel(int panel) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}
int SetActiveCtrl(int panel, int control) {
    return WithControl(panel, control, [](Control&) { return 0; });
}
int PanelResourceId(int panel) {
    const auto it = Panels().find(panel);
    return it == Panels().end() ? UIE_BAD_HANDLE : it->second.resourceId;
}

int SetCtrlVal(int panel, int control, int value) {
    return WithControl(panel, control,
                       [&](Control& c) { return lt::headless::SetNumber(c, value, true); });
}
int SetCtrlVal(int panel, int control, unsigned int value) {
    return WithControl(panel, control,
                       [&](Control& c) { return lt::headless::SetNumber(c, value, true); });
}
int SetCtrlVal(int panel, int control, double value) {
    return WithControl(panel, control,
                       [&](Control& c) { return lt::headless::SetNumber(c, value, false); });
}
int SetCtrlVal(int panel, int control, const std::string& value) {
    return WithControl(panel, control, [&](Control& c) -> int {
        // A control without `info` takes a string as its text, which is how NewTextMsgCtrl fills
        // the control it has just made.
        if (lt::headless::IsText(c) || !c.info) {
            c.text = value;
            return 0;
        }
        if (lt::headless::IsRing(c)) {
            const int index = lt::headless::RingIndexOfLabel(c, value);
            if (index < 0) return UIE_VALUE_NOT_IN_LIST;
            // The label is turned into the item's value, because that is what `number` holds for a
            // ring.
            c.number = c.itemValues[index];
            return 0;
        }
        double number = 0.0;
        // Text that does not parse leaves the control unchanged; a number goes through the same
        // rounding and limits as one set directly.
        return lt::platform::ParseNumber(value, &number) ? lt::headless::SetNumber(c, number, false)
                                                         : UIE_BAD_ATTRIBUTE;
    });
}
int SetCtrlVal(int panel, int control, const char* value) {
    // std::string must not be built from a null pointer, so a literal stands in for it.
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}
int GetCtrlVal(int panel, int control, double* value) {
    return WithControl(panel, control,
                       [&](Control& c) { return *value = lt::headless::GetNumber(c), 0; });
}
int GetCtrlVal(int panel, int control, int* value) {
    return lt::headless::GetInteger(panel, control, value);
}
int GetCtrlVal(int panel, int control, unsigned short* value) {
    return lt::headless::GetInteger(panel, control, value);
}
int GetCtrlVal(int panel, int control, short* value) {
    return lt::headless::GetInteger(panel, control, value);
}
int GetCtrlVal(int panel, int control, std::string* value) {
    return WithControl(panel, control, [&](Control& c) {
        *value = lt::headless::GetText(c);
        return 0;
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    return SetCtrlAttribute(panel, control, attribute, static_cast<double>(value));
}
namespace {

bool KnownAttribute(int attribute) {
    // Bounds the index into numberAttrs, so it must be asked before any attribute is read or
    // written there.
    return attribute > 0 && attribute < lt::headless::kNumberAttrs;
}

bool IsRangeAttribute(int attribute) {
    // The increment is refused on a control without a range like the two limits, but it is stored
    // with the ordinary attributes and moves no value.
    return attribute == ATTR_MIN_VALUE || attribute == ATTR_MAX_VALUE ||
           attribute == ATTR_INCR_VALUE;
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    return WithControl(panel, control, [&](Control& c) {
        // Cast so that all returns of the lambda have the type int and its result can be deduced.
        if (!KnownAttribute(attribute)) return static_cast<int>(UIE_BAD_ATTRIBUTE);
        if (IsRangeAttribute(attribute) && !lt::headless::HasRange(c))
            return static_cast<int>(UIE_BAD_ATTRIBUTE);
        // A minimum above the maximum moves the maximum, and the other way round.
        if (attribute == ATTR_MIN_VALUE) {
            // With a range of 0 to 100 and a value of 20, a minimum of 150 gives the range 150 to
            // 150, and HoldValue then lifts the value to 150. The maximum must follow at once, as
            // std::clamp needs limits in order.
            c.minimum = value;
            c.maximum = std::max(c.maximum, value);
        } else if (attribute == ATTR_MAX_VALUE) {
            c.maximum = value;
            c.minimum = std::min(c.minimum, value);
        } else if (attribute == ATTR_PRECISION) {
            c.precision = lt::platform::RoundedTo(value);
            // The precision is kept as given, while the decimals that rounding uses stay within 0
            // to 15: a precision of 20 gives 15 decimals.
            if (lt::headless::HasDecimals(c)) c.decimals = std::clamp(c.precision, 0, 15);
        } else {
            c.numberAttrs[attribute] = value;
            // Returns ahead of HoldValue, since these attributes have no bearing on the value.
            return 0;
        }
        lt::headless::HoldValue(c);
        return 0;
    });
}
int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value) {
    return WithControl(panel, control,
                       [&](Control& c) { return c.textAttrs[attribute] = value, 0; });
}
int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    return WithControl(panel, control, [&](Control& c) {
        if (!KnownAttribute(attribute)) return static_cast<int>(UIE_BAD_ATTRIBUTE);
        if (IsRangeAttribute(attribute) && !lt::headless::HasRange(c))
            return static_cast<int>(UIE_BAD_ATTRIBUTE);
        // Limits and precision are read from the fields that SetCtrlAttribute changes, not from
        // numberAttrs. The precision is the one in effect: the clamped decimals where the control
        // has them, and never below 0.
        if (attribute == ATTR_MIN_VALUE)
            *value = c.minimum;
        else if (attribute == ATTR_MAX_VALUE)
            *value = c.maximum;
        else if (attribute == ATTR_PRECISION)
            *value = lt::headless::HasDecimals(c) ? c.decimals : std::max(c.precision, 0);
        else
            *value = c.numberAttrs[attribute];
        return 0;
    });
}
int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    double v = 0.0;
    const int rc = GetCtrlAttribute(panel, control, attribute, &v);
    // Written only on success, so a failed call leaves the caller's value alone.
    if (rc == 0) *value = lt::platform::RoundedTo(v);
    return rc;
}
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    return WithControl(panel, control,
                       [&](Control& c) { return *value = c.textAttrs[attribute], 0; });
}
// There is no layout: every control that exists reports the same box, 100 wide and 20 high at the
// origin.
int GetCtrlBoundingRect(int panel, int control, int* top, int* left, int* height, int* width) {
    return WithControl(panel, control, [&](Control&) {
        *top = *left = 0;
        *height = 20;
        *width = 100;
        return 0;
    });
}

// An item one past the last is added.
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (!lt::headless::Is(c, "QComboBox")) return UIE_BAD_CONTROL;
        if (index < 0 || index > static_cast<int>(c.itemValues.size())) return UIE_BAD_ATTRIBUTE;
        // Value and label are added together, which keeps the two lists the same length.
        if (index == static_cast<int>(c.itemValues.size())) {
            c.itemValues.push_back(value);
            c.itemLabels.push_back(label);
            return 0;
        }
        // The control's number is not touched, even when this was the selected item.
        c.itemValues[index] = value;
        c.itemLabels[index] = label;
        return 0;
    });
}
int GetNumListItems(int panel, int control, int* count) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (!lt::headless::Is(c, "QComboBox")) return UIE_BAD_CONTROL;
        *count = static_cast<int>(c.itemValues.size());
        return 0;
    });
}
int GetIndexFromValue(int panel, int control, int* index, int value) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (!lt::headless::Is(c, "QComboBox")) return UIE_BAD_CONTROL;
        const auto it = std::find(c.itemValues.begin(), c.itemValues.end(), value);
        if (it == c.itemValues.end()) return UIE_VALUE_NOT_IN_LIST;
        *index = static_cast<int>(it - c.itemValues.begin());
        return 0;
    });
}
int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (!lt::headless::Is(c, "QComboBox")) return UIE_BAD_CONTROL;
        if (index < 0 || index >= static_cast<int>(c.itemValues.size())) return UIE_BAD_ATTRIBUTE;
        *label = lt::headless::RingLabel(c, static_cast<size_t>(index));
        return 0;
    });
}
int ResetTextBox(int panel, int control, const std::string& text) {
    return WithControl(panel, control, [&](Control& c) { return c.text = text, 0; });
}
int ReplaceTextBoxLine(int panel, int control, int line, const std::string& text) {
    // Lines count from 0. A negative one is refused before the panel is looked up, so it hides a
    // bad handle.
    if (line < 0) return UIE_BAD_ATTRIBUTE;
    return WithControl(panel, control, [&](Control& c) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = c.text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(c.text.substr(start, end - start));
        // What follows the last newline is a line too, even when empty, so joining the lines again
        // gives the same text.
        lines.push_back(c.text.substr(start));
        if (static_cast<size_t>(line) >= lines.size()) lines.resize(line + 1);
        lines[line] = text;
        c.text.clear();
        for (size_t i = 0; i < lines.size(); ++i) c.text += (i ? "\n" : "") + lines[i];
        return 0;
    });
}

int NewPictureCtrl(int panel, int, int) {
    return WithPanel(panel, [](lt::headless::Panel& p) {
        // The new id is the next free index, after the ids of the panel file's controls. The
        // control has no `info`, so it behaves as no class at all.
        const int id = static_cast<int>(p.controls.size());
        p.controls.emplace_back().exists = true;
        return id;
    });
}
int NewTextMsgCtrl(int panel, int top, int left, const std::string& text) {
    const int id = NewPictureCtrl(panel, top, left);
    // NewPictureCtrl's error code is passed on as it is, and no text is set then.
    if (id > 0) SetCtrlVal(panel, id, text);
    return id;
}
int DisplayImageFile(int panel, int control, const std::string&) {
    return WithControl(panel, control, [](Control&) { return 0; });
}
int SetWaitCursor(int) {
    return 0;
}
void InstallHelpHooks(const char* (*)(int, int), int (*)()) {}
void InstallKeysHelp(int (*)()) {}
int RunUserInterface() {
    return 0;
}
int QuitUserInterface(int) {
    return 0;
}

int SetCtrlElidedText(int panel, int control, const std::string& text) {
    // The text is kept whole; nothing is shortened without a width to fit.
    return ResetTextBox(panel, control, text);
}
int ReportFirstPaint(int) {
    return 0;
}
int ReportShownText(int, int) {
    return 0;
}
int PanelFrameDue(int panel) {
    // A frame is due at every call for a panel that exists, so drawing never holds the caller
    // back.
    return WithPanel(panel, [](lt::headless::Panel&) { return 1; });
}
int SetPanelKeyButtons(int panel, int, int) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}

int NewComboBox(int panel, int control) {
    // Only checks that the control exists. The items of a combo box are kept apart from a ring's
    // item values, so adding them does not make the control a ring.
    return WithControl(panel, control, [](Control&) { return 0; });
}
int DiscardComboBox(int panel, int control) {
    return WithControl(panel, control, [](Control&) { return 0; });
}
int ComboBoxAddItem(int panel, int control, const std::string& text) {
    return WithControl(panel, control, [&](Control& c) {
        // A text already in the list keeps its place and is not added twice.
        if (std::find(c.comboItems.begin(), c.comboItems.end(), text) == c.comboItems.end())
            c.comboItems.push_back(text);
        return 0;
    });
}
int ComboBoxPushFront(int panel, int control, const std::string& text, int maxItems) {
    return WithControl(panel, control, [&](Control& c) {
        // Removed first, so that a known text moves to the front instead of standing there twice.
        // With at most 3 items, pushing B onto A, B, C gives B, A, C, and then D gives D, B, A. A
        // limit of 0 or less means none.
        std::erase(c.comboItems, text);
        c.comboItems.insert(c.comboItems.begin(), text);
        if (maxItems > 0 && static_cast<int>(c.comboItems.size()) > maxItems)
            c.comboItems.resize(maxItems);
        return 0;
    });
}
std::vector<std::string> ComboBoxItems(int panel, int control) {
    const Control* c = FindControl(panel, control);
    // An unknown control gives an empty list, the same as a combo box without items.
    return c ? c->comboItems : std::vector<std::string>{};
}
int ComboBoxSetItems(int panel, int control, const std::vector<std::string>& items) {
    // Taken as given: duplicates stay, unlike with ComboBoxAddItem.
    return WithControl(panel, control, [&](Control& c) { return c.comboItems = items, 0; });
}
int ComboBoxClear(int panel, int control) {
    return WithControl(panel, control, [](Control& c) { return c.comboItems.clear(), 0; });
}
