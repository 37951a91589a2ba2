/*
 * Responds to events on the parameter controls: corrects entries beyond their limits, refreshes
 * what depends on them and shows help on a right click. Handlers that act on a value run through
 * OnValue, which passes it to a lambda on one chosen event. Typed values normally stay in the
 * controls until SEND or teach, so the tolerance limits and millimetre displays use the teach
 * value and slope held in the active layout's block. Corrected evaluation edges are the exception
 * and go into both layouts at once.
 */
#include "params/parameter_controls.h"

#include <algorithm>
#include <cstdint>

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/dependent_controls.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

constexpr double kCursorY = 1.0;

// Runs `act` with the control's value on `actingEvent`; a right click shows the help.
template <typename Act>
int OnValue(int panel, int control, int event, int actingEvent, Act act) {
    // Help comes before the event filter, so a right click works although it is not the acting
    // event.
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event != actingEvent) return 0;
    int value = 0;
    GetCtrlVal(panel, control, &value);
    act(value);
    return 0;
}

int HelpOnly(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    return 0;
}

// Taken from the block, not from the teach control: an entry not yet sent does not move the
// tolerance limits.
uint16_t ActiveTeachValue() {
    return Para0Of(LayoutByModel())[para0::kTeachValue];
}

// The tolerance in millimetres, with the active layout's slope.
void ShowToleranceMm(int indicator, int tolerance) {
    SetCtrlVal(panelMain, indicator,
               ToleranceMm(static_cast<uint16_t>(tolerance), Para1Of(LayoutByModel()).umSlope));
}

// Both layouts are written so that a corrected edge holds whichever one is active.
void SetEvalWordOfBothLayouts(int word, int value) {
    parameterSet.std0[word] = static_cast<uint16_t>(value);
    parameterSet.cl0[word] = static_cast<uint16_t>(value);
}

}  // namespace

int CC_DROPevalmode(int panel, int control, int event) {
    return HelpOnly(panel, control, event);
}

int CC_DROPpolarity(int panel, int control, int event) {
    return HelpOnly(panel, control, event);
}

int CC_DROPaverage(int panel, int control, int event) {
    return HelpOnly(panel, control, event);
}

int CC_DROPzoomMode(int panel, int control, int event) {
    return HelpOnly(panel, control, event);
}

int CC_SLIDEpower(int panel, int control, int event) {
    // Without this, reading the controls after a live display would still take the Power set
    // before and lose the user's move.
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) KeepSliderPower();
    return HelpOnly(panel, control, event);
}

int CC_BINSWopmode(int panel, int control, int event) {
    return HelpOnly(panel, control, event);
}

int CC_DROPhardware(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT,
                   [](int v) { ApplyHardwareMode(static_cast<uint16_t>(v)); });
}

int CC_DROPtrigmode(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT, [](int v) {
        // The trigger buffer (DATA) exists in trigger mode 3 only.
        const bool buffer = v >= 3;
        SetCtrlAttribute(panelMain, MAIN_BTNData, ATTR_VISIBLE, buffer ? 1 : 0);
        SetCtrlAttribute(panelPara2, PARA2_NUMTriggThreshold, ATTR_DIMMED, buffer ? 0 : 1);
    });
}

int CC_DROPanaMode(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT,
                   [](int v) { ApplyAnalogOutMode(static_cast<uint16_t>(v)); });
}

int CC_DROPpowermode(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT, [](int v) {
        // A slider the user can move again shows what would be sent.
        if (v != 1) ShowSetPower();
        ApplyPowerMode(static_cast<uint16_t>(v));
    });
}

int CC_NEDITToleranceUP(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_VAL_CHANGED, [panel, control](int v) {
        const int teach = ActiveTeachValue();
        // Keeps the upper tolerance line inside the range. With a positionRange of 1000 and teach
        // 900, an entry of 150 becomes 99; std::max stops the result from going negative when
        // teach is already at the end.
        if (teach + v > positionRange) v = std::max(positionRange - teach - 1, 0);
        SetCtrlVal(panel, control, v);
        ShowToleranceMm(MAIN_TolUpMmIndicator, v);
    });
}

int CC_NEDITToleranceLO(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_VAL_CHANGED, [panel, control](int v) {
        const int teach = ActiveTeachValue();
        // A tolerance larger than teach would put the lower line below 0. With teach 900, an entry
        // of 950 becomes 899; with teach 0 it becomes 0 rather than -1.
        if (v > teach) v = std::max(teach - 1, 0);
        SetCtrlVal(panel, control, v);
        ShowToleranceMm(MAIN_TolLoMmIndicator, v);
    });
}

int CC_NEDITTeach(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT, [panel, control](int v) {
        if (v > positionRange) v = positionRange - 1;
        if (v <= 0) v = 1;
        SetCtrlVal(panel, control, v);
        // The block takes the value at the next SEND or teach; the lines show it now.
        const ParameterBlock& p0 = Para0Of(LayoutByModel());
        const auto teach = static_cast<uint16_t>(v);
        std::fill(std::begin(teachValueLine), std::end(teachValueLine), teach);
        // The tolerances come from the block, so one typed but not yet sent does not show in the
        // lines.
        FillToleranceLines(teach, p0[para0::kUpperTolerance], p0[para0::kLowerTolerance]);
    });
}

int CC_NEDITEdgeLeft(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT, [panel, control](int v) {
        // An entry inside the limits is left for SEND to read; only a corrected one goes into the
        // blocks here. Past the end, the value stops one before lastPosition, which leaves a
        // position for the right edge.
        if (v < firstPosition) {
            v = firstPosition;
            SetEvalWordOfBothLayouts(para0::kEvalBegin, v);
        }
        if (v > lastPosition) {
            v = lastPosition - 1;
            SetEvalWordOfBothLayouts(para0::kEvalBegin, v);
        }
        SetCtrlVal(panel, control, v);
        SetGraphCursor(panelMain, MAIN_LineGraph, 2, v, kCursorY);
    });
}

int CC_NEDITEdgeRight(int panel, int control, int event) {
    return OnValue(panel, control, event, EVENT_COMMIT, [panel, control](int v) {
        if (v > lastPosition) {
            v = lastPosition;
            SetEvalWordOfBothLayouts(para0::kEvalEnd, v);
        }
        // Mirrors the left edge: an entry before the start goes one past firstPosition, which
        // leaves firstPosition itself for the left edge.
        if (v < firstPosition) {
            v = firstPosition + 1;
            SetEvalWordOfBothLayouts(para0::kEvalEnd, v);
        }
        SetCtrlVal(panel, control, v);
        SetGraphCursor(panelMain, MAIN_LineGraph, 3, v, kCursorY);
    });
}
