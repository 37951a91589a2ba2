// ui.h on plain values: panels built from the panel files' start values, controls that
// keep numbers and texts the way the widgets do (ranges, rounding, ring items).
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/combobox.h"
#include "platform/control_ids.h"
#include "platform/elided_text.h"
#include "platform/first_paint.h"
#include "platform/headless/headless.h"
#include "platform/panel_keys.h"
#include "platform/ui.h"

namespace lt::headless {

namespace {

int nextHandle = 1;

bool Is(const Control& c, const char* className) {
    return c.info && c.info->className == className;
}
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

// ATTR_MIN_VALUE / ATTR_MAX_VALUE once the logic set them, else the panel file's.
double Range(const Control& c, int attr, double fallback) {
    const double v = c.numberAttrs[attr];
    return std::isnan(v) ? fallback : v;
}

int Rounded(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

int SetNumber(Control& c, double v) {
    if (IsRing(c)) {
        const int value = Rounded(v);
        if (std::find(c.itemValues.begin(), c.itemValues.end(), value) == c.itemValues.end())
            return UIE_VALUE_NOT_IN_LIST;
        c.number = value;
        return 0;
    }
    if (IsText(c)) {
        c.text = std::to_string(v);
        return 0;
    }
    if (std::isnan(v)) v = 0.0;
    if (c.info && c.info->hasRange)
        v = std::clamp(v, Range(c, ATTR_MIN_VALUE, c.info->minimum),
                       std::max(Range(c, ATTR_MIN_VALUE, c.info->minimum),
                                Range(c, ATTR_MAX_VALUE, c.info->maximum)));
    if (IsIntegral(c)) v = Rounded(v);
    if (Is(c, "QDoubleSpinBox") && c.info->decimals >= 0) {
        const double scale = std::pow(10.0, c.info->decimals);
        v = std::round(v * scale) / scale;
    }
    if (Is(c, "QPushButton") || Is(c, "QCheckBox") || Is(c, "QRadioButton"))
        v = c.info->checkable || !Is(c, "QPushButton") ? (v != 0.0) : c.number;
    c.number = v;
    return 0;
}

double GetNumber(const Control& c) {
    if (IsText(c)) {
        char* end = nullptr;
        const double v = std::strtod(c.text.c_str(), &end);
        return end == c.text.c_str() ? 0.0 : v;
    }
    return c.number;
}

template <typename Int>
int GetInteger(int panel, int control, Int* value) {
    const Control* c = FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    const double v = GetNumber(*c);
    const double lo = std::numeric_limits<Int>::min(), hi = std::numeric_limits<Int>::max();
    *value = static_cast<Int>(std::lround(std::isnan(v) ? 0.0 : std::clamp(v, lo, hi)));
    return 0;
}

Control StartControl(const WidgetInfo& w) {
    Control c;
    c.exists = true;
    c.info = &w;
    c.numberAttrs[ATTR_MIN_VALUE] = c.numberAttrs[ATTR_MAX_VALUE] = std::nan("");
    c.text = w.text;
    c.itemValues = w.itemValues;
    c.itemLabels.resize(c.itemValues.size());
    c.number = w.value;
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
    static std::map<int, Panel> templates;
    auto it = templates.find(resourceId);
    if (it != templates.end()) return it->second;
    Panel panel;
    panel.resourceId = resourceId;
    if (const PanelInfo* info = FindPanelInfo(resourceId)) {
        for (const auto& w : info->widgets) {
            const int id = ControlId(resourceId, w.name);
            if (id <= 0) continue;
            if (static_cast<size_t>(id) >= panel.controls.size()) panel.controls.resize(id + 1);
            panel.controls[id] = StartControl(w);
        }
    }
    return templates.emplace(resourceId, std::move(panel)).first->second;
}

void ResetControls() {
    Panels().clear();
    nextHandle = 1;
}

}  // namespace lt::headless

using lt::headless::Control;
using lt::headless::FindControl;
using lt::headless::Panels;

void SetResourceDir(const std::string&) {}

int LoadPanel(int parentPanel, const std::string&, int resourceId) {
    if (!lt::headless::FindPanelInfo(resourceId)) return UIE_RESOURCE_FILE;
    const int handle = lt::headless::nextHandle++;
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
    if (Panels().find(panel) == Panels().end()) return UIE_BAD_HANDLE;
    Control* c = FindControl(panel, control);
    return c ? op(*c) : UIE_BAD_CONTROL;
}

}  // namespace

int DisplayPanel(int panel) {
    return WithPanel(panel, [](lt::headless::Panel& p) { return p.visible = true, 0; });
}
int HidePanel(int panel) {
    return WithPanel(panel, [](lt::headless::Panel& p) { return p.visible = false, 0; });
}
int DiscardPanel(int panel) {
    return Panels().erase(panel) ? 0 : UIE_BAD_HANDLE;
}
int SetPanelPos(int panel, int, int) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}
int GetPanelAttribute(int panel, int attribute, int* value) {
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
                       [&](Control& c) { return lt::headless::SetNumber(c, value); });
}
int SetCtrlVal(int panel, int control, unsigned int value) {
    return WithControl(panel, control,
                       [&](Control& c) { return lt::headless::SetNumber(c, value); });
}
int SetCtrlVal(int panel, int control, double value) {
    return WithControl(panel, control,
                       [&](Control& c) { return lt::headless::SetNumber(c, value); });
}
int SetCtrlVal(int panel, int control, const std::string& value) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (lt::headless::IsText(c) || !c.info) {
            c.text = value;
            return 0;
        }
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        return end != value.c_str() ? lt::headless::SetNumber(c, number) : UIE_BAD_ATTRIBUTE;
    });
}
int SetCtrlVal(int panel, int control, const char* value) {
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
        *value = lt::headless::IsText(c) ? c.text : std::to_string(lt::headless::Rounded(c.number));
        return 0;
    });
}

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    return SetCtrlAttribute(panel, control, attribute, static_cast<double>(value));
}
namespace {

bool KnownAttribute(int attribute) {
    return attribute > 0 && attribute < lt::headless::kNumberAttrs;
}

}  // namespace

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    return WithControl(panel, control, [&](Control& c) {
        if (!KnownAttribute(attribute)) return static_cast<int>(UIE_BAD_ATTRIBUTE);
        c.numberAttrs[attribute] = value;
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
        const double v = c.numberAttrs[attribute];
        const double start = !c.info                       ? 0.0
                             : attribute == ATTR_MIN_VALUE ? c.info->minimum
                             : attribute == ATTR_MAX_VALUE ? c.info->maximum
                                                           : 0.0;
        *value = std::isnan(v) ? start : v;
        return 0;
    });
}
int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    double v = 0.0;
    const int rc = GetCtrlAttribute(panel, control, attribute, &v);
    if (rc == 0) *value = lt::headless::Rounded(v);
    return rc;
}
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    return WithControl(panel, control,
                       [&](Control& c) { return *value = c.textAttrs[attribute], 0; });
}
int GetCtrlBoundingRect(int panel, int control, int* top, int* left, int* height, int* width) {
    return WithControl(panel, control, [&](Control&) {
        *top = *left = 0;
        *height = 20;
        *width = 100;
        return 0;
    });
}

int ReplaceListItem(int panel, int control, int index, const std::string& label, int value) {
    return WithControl(panel, control, [&](Control& c) -> int {
        if (index < 0 || index >= static_cast<int>(c.itemValues.size())) return UIE_BAD_ATTRIBUTE;
        c.itemValues[index] = value;
        c.itemLabels[index] = label;
        return 0;
    });
}
int GetNumListItems(int panel, int control, int* count) {
    return WithControl(panel, control, [&](Control& c) {
        return *count = static_cast<int>(c.itemValues.size()), 0;
    });
}
int ResetTextBox(int panel, int control, const std::string& text) {
    return WithControl(panel, control, [&](Control& c) { return c.text = text, 0; });
}
int ReplaceTextBoxLine(int panel, int control, int line, const std::string& text) {
    if (line < 0) return UIE_BAD_ATTRIBUTE;
    return WithControl(panel, control, [&](Control& c) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = c.text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(c.text.substr(start, end - start));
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
        const int id = static_cast<int>(p.controls.size());
        p.controls.emplace_back().exists = true;
        return id;
    });
}
int NewTextMsgCtrl(int panel, int top, int left, const std::string& text) {
    const int id = NewPictureCtrl(panel, top, left);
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
int RunUserInterface() {
    return 0;
}
int QuitUserInterface(int) {
    return 0;
}

int SetCtrlElidedText(int panel, int control, const std::string& text) {
    return ResetTextBox(panel, control, text);
}
int ReportFirstPaint(int) {
    return 0;
}
int PanelFrameDue(int panel) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 1; });
}
int SetPanelKeyButtons(int panel, int, int) {
    return WithPanel(panel, [](lt::headless::Panel&) { return 0; });
}

int NewComboBox(int panel, int control) {
    return WithControl(panel, control, [](Control&) { return 0; });
}
int DiscardComboBox(int panel, int control) {
    return WithControl(panel, control, [](Control&) { return 0; });
}
int ComboBoxAddItem(int panel, int control, const std::string& text) {
    return WithControl(panel, control, [&](Control& c) {
        if (std::find(c.comboItems.begin(), c.comboItems.end(), text) == c.comboItems.end())
            c.comboItems.push_back(text);
        return 0;
    });
}
int ComboBoxPushFront(int panel, int control, const std::string& text, int maxItems) {
    return WithControl(panel, control, [&](Control& c) {
        std::erase(c.comboItems, text);
        c.comboItems.insert(c.comboItems.begin(), text);
        if (maxItems > 0 && static_cast<int>(c.comboItems.size()) > maxItems)
            c.comboItems.resize(maxItems);
        return 0;
    });
}
std::vector<std::string> ComboBoxItems(int panel, int control) {
    const Control* c = FindControl(panel, control);
    return c ? c->comboItems : std::vector<std::string>{};
}
int ComboBoxSetItems(int panel, int control, const std::vector<std::string>& items) {
    return WithControl(panel, control, [&](Control& c) { return c.comboItems = items, 0; });
}
int ComboBoxClear(int panel, int control) {
    return WithControl(panel, control, [](Control& c) { return c.comboItems.clear(), 0; });
}
