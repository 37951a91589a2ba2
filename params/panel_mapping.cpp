/*
 * Moves parameter words between the parameter set and the controls that show them. Tables pair
 * each word with its control, one common to both layouts and one for each layout, and
 * ForEachControl walks them for reading and showing alike; slope and offset are handled apart.
 * Both directions work on the global parameter set, so PanelBlocksOf and ShowOnPanels put it back
 * after borrowing it. shownLayout remembers which layout was shown, for panels filled later, and
 * setPower stands in for the Power slider while that shows live power.
 */
#include "params/panel_mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "link/link_controls.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/dependent_controls.h"
#include "platform/runtime.h"

namespace {

constexpr double kMarkerY = 0.75;
constexpr int kWindowGrey = 0xA0A0A0;

// The layout whose blocks the panels were shown last, if any.
std::optional<ParameterLayout> shownLayout;

// While the Power slider shows the sensor's live light power (RUN in Power-Mode 1), the
// Power the user set or the blocks showed before: what the controls read for Power.
std::optional<uint16_t> setPower;

// One block word and the control that shows it.
struct WordControl {
    int block;
    int word;
    // A pointer, because the handle is still -1 when these tables are initialised and is set once
    // the panels are loaded.
    const int* panel;
    int control;
};

using namespace para0;

// Words with the same control in both layouts.
const WordControl kCommonControls[] = {
    {0, kPower, &panelPara2, PARA2_SLIDEpower},
    {0, kPowerMode, &panelPara2, PARA2_DROPpowermode},
    {0, kPolarity, &panelPara1, PARA1_DROPpolarity},
    {0, kEvalMode, &panelPara1, PARA1_DROPevalmode},
    {0, kEvalBegin, &panelMain, MAIN_NEDITEdgeLeft},
    {0, kEvalEnd, &panelMain, MAIN_NEDITEdgeRight},
    {0, kTeachValue, &panelPara2, PARA2_NEDITTeach},
    {0, kUpperTolerance, &panelPara1, PARA1_NEDITToleranceUP},
    {0, kLowerTolerance, &panelPara1, PARA1_NEDITToleranceLO},
    {0, kAverage, &panelPara1, PARA1_DROPaverage},
    {0, kTriggerMode, &panelPara2, PARA2_DROPtrigmode},
    {0, kAnalogOutMode, &panelPara1, PARA1_DROPanaMode},
    {1, para1::kRs232Mode, &panelRecorder, RECORDER_DROPrs232mode},
};

// Words that have a control only in this layout or are stored elsewhere in the other: the zoom
// mode is in block 1 here and in block 0 for Cl.
const WordControl kStandardControls[] = {
    {0, kCcdOpMode, &panelCalib, CALIB_BINSWopmode},
    {0, kHardwareMode, &panelPara1, PARA1_DROPhardware},
    {0, kVideoThreshold, &panelPara2, PARA2_SLIDEVideoThreshold},
    {1, para1::kTriggerThreshold, &panelPara2, PARA2_NUMTriggThreshold},
    {1, para1::kAnalogZoomMode, &panelPara1, PARA1_DROPzoomMode},
};

const WordControl kClControls[] = {
    {0, kClAnalogZoomMode, &panelPara1, PARA1_DROPzoomMode},
    {0, kClVideoThreshold, &panelPara2, PARA2_SLIDEVideoThreshold},
};

std::span<const WordControl> LayoutControls(ParameterLayout layout) {
    if (layout == ParameterLayout::Cl) return kClControls;
    return kStandardControls;
}

// Returns a reference into the parameter set itself, so GetCtrlVal in ReadControls writes straight
// into the set.
uint16_t& WordOf(ParameterLayout layout, const WordControl& c) {
    return c.block == 0 ? Para0Of(layout)[c.word] : Para1Of(layout).word[c.word];
}

template <typename Fn>
void ForEachControl(ParameterLayout layout, Fn fn) {
    for (const WordControl& c : kCommonControls) fn(c);
    for (const WordControl& c : LayoutControls(layout)) fn(c);
}

void ReadControls(ParameterLayout layout) {
    ForEachControl(layout, [layout](const WordControl& c) {
        GetCtrlVal(*c.panel, c.control, &WordOf(layout, c));
    });
    // Must follow the loop, which has just stored the slider's live value as Power.
    if (setPower) Para0Of(layout)[kPower] = *setPower;
    Para1Block& p1 = Para1Of(layout);
    double slope = 0.0;
    GetCtrlVal(panelCalib, CALIB_NUMumSlope, &slope);
    p1.umSlope = UmSlopeOfValue(slope);
    int offset = 0;
    GetCtrlVal(panelCalib, CALIB_NUMumOffset, &offset);
    p1.umOffset = offset;
}

// The evaluation window and the tolerance in millimetres on the main panel.
void ShowWindow(ParameterLayout layout) {
    const ParameterBlock& p0 = Para0Of(layout);
    const uint32_t slope = Para1Of(layout).umSlope;
    SetAxisScalingMode(panelMain, MAIN_LineGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0, positionRange);
    SetCtrlVal(panelMain, MAIN_TolUpMmIndicator, ToleranceMm(p0[kUpperTolerance], slope));
    SetCtrlVal(panelMain, MAIN_TolLoMmIndicator, ToleranceMm(p0[kLowerTolerance], slope));
    SetGraphCursor(panelMain, MAIN_LineGraph, 2, p0[kEvalBegin], kMarkerY);
    SetGraphCursor(panelMain, MAIN_LineGraph, 3, p0[kEvalEnd], kMarkerY);
    PlotRectangle(panelMain, MAIN_LineGraph, 0.0, 0.0, positionRange, 1.0, kWindowGrey,
                  kWindowGrey);
}

// A ring holds only its items; a word it has no item for (an average of 3 scans) gets
// an item of its own, so that the word goes back to the sensor as it came.
void ShowWord(int panel, int control, uint16_t word) {
    // An item is added only when the control reports that the value is not in its list. With three
    // items, 0 to 2, the new one goes to index 3.
    if (SetCtrlVal(panel, control, static_cast<int>(word)) != UIE_VALUE_NOT_IN_LIST) return;
    int items = 0;
    if (GetNumListItems(panel, control, &items) < 0) return;
    ReplaceListItem(panel, control, items, std::to_string(word), word);
    SetCtrlVal(panel, control, static_cast<int>(word));
}

void ShowCalibration(const Para1Block& p1) {
    // Exact in a double for every 32-bit slope, so a get and a send change nothing.
    SetCtrlVal(panelCalib, CALIB_NUMumSlope, static_cast<double>(p1.umSlope) / 1024.0);
    SetCtrlVal(panelCalib, CALIB_NUMumOffset, static_cast<int>(p1.umOffset));
}

void ShowBlocks(ParameterLayout layout) {
    // Clamped first, so that the controls and whatever is drawn from the set afterwards show the
    // same words.
    ClampBlocks(layout);
    shownLayout = layout;
    // The blocks bring their own Power, so a kept one would be out of date.
    setPower.reset();
    ForEachControl(layout, [layout](const WordControl& c) {
        ShowWord(*c.panel, c.control, WordOf(layout, c));
    });
    ShowCalibration(Para1Of(layout));
}

}  // namespace

uint32_t UmSlopeOfValue(double value) {
    const double scaled = std::trunc(value * 1024.0);
    if (!(scaled > 0.0)) return 0;  // also NaN
    // Converting a double beyond the range of uint32_t is undefined behaviour, so the largest
    // value is returned instead.
    if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(scaled);
}

void FillToleranceLines(uint16_t teach, uint16_t upperTolerance, uint16_t lowerTolerance) {
    const uint16_t upper = UpperLimitValue(teach, upperTolerance, positionRange);
    const uint16_t lower = LowerLimitValue(teach, lowerTolerance);
    std::fill(std::begin(upperLimitLine), std::end(upperLimitLine), upper);
    std::fill(std::begin(lowerLimitLine), std::end(lowerLimitLine), lower);
}

// Divides by 1024 for the slope's units and by 1000 to reach millimetres: tolerance 100 with slope
// 2048 (2.0) gives 0.2.
double ToleranceMm(uint16_t tolerance, uint32_t umSlope) {
    return static_cast<double>(tolerance) * static_cast<double>(umSlope) / 1024000.0;
}

void ReadStandardControls() {
    ReadControls(ParameterLayout::Standard);
    const ParameterBlock& p0 = parameterSet.std0;
    FillVideoThresholdLine(ParameterLayout::Standard);
    const uint16_t trigger = parameterSet.std1.word[para1::kTriggerThreshold];
    std::fill(std::begin(triggerThresholdLine), std::end(triggerThresholdLine), trigger);
    FillToleranceLines(p0[kTeachValue], p0[kUpperTolerance], p0[kLowerTolerance]);
}

void ReadClControls() {
    ReadControls(ParameterLayout::Cl);
    FillVideoThresholdLine(ParameterLayout::Cl);
}

void ReadControlsOf(ParameterLayout layout) {
    if (layout == ParameterLayout::Cl)
        ReadClControls();
    else
        ReadStandardControls();
}

LayoutBlocks PanelBlocksOf(ParameterLayout layout) {
    // ReadControls writes into the parameter set, so the set is saved, filled from the controls,
    // copied and restored. The threshold and tolerance lines are left alone, unlike with
    // ReadControlsOf.
    const LayoutBlocks kept = BlocksOf(layout);
    ReadControls(layout);
    const LayoutBlocks panels = BlocksOf(layout);
    Para0Of(layout) = kept.para0;
    Para1Of(layout) = kept.para1;
    return panels;
}

void ShowOnPanels(ParameterLayout layout, const LayoutBlocks& blocks) {
    // The show functions read the parameter set, so the given blocks are put there while they run.
    // Afterwards the controls hold these blocks while the set has its former values again.
    const LayoutBlocks kept = BlocksOf(layout);
    Para0Of(layout) = blocks.para0;
    Para1Of(layout) = blocks.para1;
    ShowBlocksOf(layout);
    Para0Of(layout) = kept.para0;
    Para1Of(layout) = kept.para1;
}

bool WordControlOf(ParameterLayout layout, int block, int word, int* panel, int* control) {
    bool found = false;
    ForEachControl(layout, [&](const WordControl& c) {
        // ForEachControl cannot be stopped early, so found makes the later entries pass. When
        // nothing matches, the outputs stay untouched.
        if (found || c.block != block || c.word != word) return;
        *panel = *c.panel;
        *control = c.control;
        found = true;
    });
    return found;
}

void ShowStandardBlocks() {
    const ParameterLayout layout = ParameterLayout::Standard;
    ShowBlocks(layout);
    FillDisplayLines(layout);
    ShowWindow(layout);
    const ParameterBlock& p0 = parameterSet.std0;
    ApplyPowerMode(p0[kPowerMode]);
    ApplyHardwareMode(p0[kHardwareMode]);
    // Modes 0 to 2 dim DATA and the trigger threshold; from mode 3 on they are not dimmed.
    const int noTriggerBuffer = p0[kTriggerMode] < 3 ? 1 : 0;
    DimSensorCommand(panelMain, MAIN_BTNData, noTriggerBuffer);
    SetCtrlAttribute(panelPara2, PARA2_NUMTriggThreshold, ATTR_DIMMED, noTriggerBuffer);
    ApplyAnalogOutMode(p0[kAnalogOutMode]);
}

void ShowClBlocks() {
    const ParameterLayout layout = ParameterLayout::Cl;
    ShowBlocks(layout);
    FillVideoThresholdLine(layout);
    ShowWindow(layout);
    const ParameterBlock& p0 = parameterSet.cl0;
    ApplyPowerMode(p0[kPowerMode]);
    // The Cl table has no hardware mode control, so dimming left from a Standard layout is taken
    // back here.
    SetToleranceEditsDimmed(false);
    ApplyAnalogOutMode(p0[kAnalogOutMode]);
}

bool ShownPara0Word(int word, uint16_t* value) {
    // *value is not written on false, so a caller's start value stays.
    if (!shownLayout) return false;
    *value = Para0Of(*shownLayout)[word];
    return true;
}

void ShowShownBlocksOn(int panel) {
    if (!shownLayout) return;
    const ParameterLayout layout = *shownLayout;
    ForEachControl(layout, [layout, panel](const WordControl& c) {
        // Only this panel's controls are set, so a panel built after the blocks were shown gets
        // them without touching edits on the others.
        if (*c.panel == panel) ShowWord(panel, c.control, WordOf(layout, c));
    });
    if (panel == panelCalib) ShowCalibration(Para1Of(layout));
}

void ShowLivePower(uint16_t power) {
    int shown = 0;
    if (GetCtrlVal(panelPara2, PARA2_SLIDEpower, &shown) != 0 || shown == power) return;
    // Kept only at the first change: with 500 set and live values 520, then 530, setPower stays
    // 500 rather than becoming 520.
    if (!setPower) setPower = static_cast<uint16_t>(shown);
    SetCtrlVal(panelPara2, PARA2_SLIDEpower, static_cast<int>(power));
}

void ShowSetPower() {
    if (setPower) SetCtrlVal(panelPara2, PARA2_SLIDEpower, static_cast<int>(*setPower));
    setPower.reset();
}

void KeepSliderPower() {
    // From here on ReadControls takes the slider's value as Power, whereas ShowSetPower first puts
    // the kept one back on the slider.
    setPower.reset();
}

void ForgetShownBlocks() {
    shownLayout.reset();
    setPower.reset();
}

void ShowBlocksOf(ParameterLayout layout) {
    if (layout == ParameterLayout::Cl)
        ShowClBlocks();
    else
        ShowStandardBlocks();
}
