// The hardware information: which model is connected, its ranges and scales, and what
// the catalogue says about it.
#include <algorithm>
#include <iterator>
#include <string>

#include "link/catalogue.h"
#include "link/com232.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "link/link_hooks.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

// Asks the sensor for its hardware information and fits ranges, scales and panel controls to the
// model that answers. ReadHardwareInfo copies the reply from rxBuffer into sensorInfo and takes
// over range and model code only when the reply is of the right kind. The order after that
// matters: ApplyVideoAxisStep may replace positionRange before SetModelLimits uses it as the last
// position, and the catalogue entry sets sensorClass before SetModelLimits tests it.
constexpr uint16_t kHardwareInfoKind = CMD_HARDWARE_INFO;
constexpr uint16_t kStandardFamily = 1;
constexpr uint16_t kClHsFamily = 4;
// Range and step of the fallback belong together: they repeat the 1024 row of kAxisSteps.
constexpr uint16_t kFallbackRange = 1024;
constexpr int kFallbackStep = 4;

struct AxisStep {
    uint16_t range;
    int step;
};

// The step is the range divided by 256, rounded up: 1024 gives 4, and 2360 gives 9.2 and so 10,
// the same as 2560.
constexpr AxisStep kAxisSteps[] = {
    {256, 1},   {512, 2},   {768, 3},   {1024, 4},  {1280, 5},  {1536, 6},  {2048, 8},
    {2360, 10}, {2560, 10}, {3072, 12}, {4096, 16}, {6144, 24}, {8192, 32}, {16384, 64},
};

// Both tables are indexed by the list position of the evaluation mode, so they need the same three
// modes in the same order.
constexpr const char* kEdgeModeNames[] = {"LEFT-EDGE", "RIGHT-EDGE", "WIDTH"};
constexpr const char* kPeakModeNames[] = {"LEFT-PEAK", "RIGHT-PEAK", "PEAK-TO-PEAK"};

uint16_t ReplyWordAt(int offset) {
    // High byte first: the bytes 04 00 give 1024.
    return static_cast<uint16_t>((rxBuffer[offset] << 8) | rxBuffer[offset + 1]);
}

void StoreSensorInfo() {
    // The order is the reply's layout and must not change. Word i lies at byte 2 + 2i, after the
    // two sync bytes, so positionRange (i = 5) is read at byte 12 and modelCode (i = 10) at byte
    // 22.
    uint16_t* words[] = {
        &sensorInfo.replyKind,       &sensorInfo.sensorFamily, &sensorInfo.infoWord1,
        &sensorInfo.infoWord2,       &sensorInfo.infoWord3,    &sensorInfo.positionRange,
        &sensorInfo.xflashRange,     &sensorInfo.infoWord6,    &sensorInfo.infoWord7,
        &sensorInfo.firmwareVersion, &sensorInfo.modelCode,    &sensorInfo.videoRangeCode};
    for (size_t i = 0; i < std::size(words); ++i)
        *words[i] = ReplyWordAt(2 + 2 * static_cast<int>(i));
}

// The video graph draws sample i at i x step; an unknown range falls back to 1024.
void ApplyVideoAxisStep() {
    // A range of 1000, for example, is not in the table: the step becomes 4 and positionRange
    // 1024, while sensorInfo keeps the 1000 the sensor reported.
    int step = VideoAxisStep(positionRange);
    if (step == 0) {
        step = kFallbackStep;
        positionRange = kFallbackRange;
    }
    if (linkHooks.videoAxisStep) linkHooks.videoAxisStep(step);
}

void ApplyCatalogueEntry(const CatalogueEntry& entry) {
    for (int line = 0; line < 4; ++line)
        ReplaceTextBoxLine(panelCalib, CALIB_ModelBox, line, entry.lines[line]);
    sensorClass = entry.sensorClass;
    if (entry.decimals) {
        // Same order as the three decimals of the catalogue entry.
        const int indicators[] = {MAIN_ValueMmIndicator, MAIN_TolUpMmIndicator,
                                  MAIN_TolLoMmIndicator};
        for (int i = 0; i < 3; ++i)
            SetCtrlAttribute(panelMain, indicators[i], ATTR_PRECISION, (*entry.decimals)[i]);
    }
    // The panel handle is read through its pointer only now, so the panels must be loaded before
    // this runs.
    for (const ControlRef& c : entry.dimmed) SetCtrlAttribute(*c.panel, c.control, ATTR_DIMMED, 1);
}

void ApplyCatalogue(ModelLine line) {
    // A code the line does not have changes nothing, which lets the caller try two lines one after
    // the other.
    if (auto entry = FindCatalogueEntry(line, modelCode)) ApplyCatalogueEntry(*entry);
}

void SetEvaluationModeNames() {
    const auto& names = IsPeakModel(sensorClass, modelCode) ? kPeakModeNames : kEdgeModeNames;
    // The index serves as the item's value too, so the value of the selected item is the mode
    // number.
    for (int i = 0; i < 3; ++i) ReplaceListItem(panelPara1, PARA1_DROPevalmode, i, names[i], i);
}

void SetModelLimits(std::initializer_list<int16_t> classes) {
    // A class outside the list leaves mode names and position limits as they were; the video scale
    // and the Send button are set regardless.
    if (std::find(classes.begin(), classes.end(), sensorClass) != classes.end()) {
        SetEvaluationModeNames();
        firstPosition = 1;
        lastPosition = positionRange;
        dataAxisTop = positionRange;
    }
    // Only the code 1024 selects the large scale; any other code, 512 for instance, gives 256.
    // ReadDataBlock refuses video samples above this value.
    videoFullScale = sensorInfo.videoRangeCode == 1024 ? 1024 : 256;
    SetCtrlAttribute(panelMain, MAIN_BTNSend, ATTR_DIMMED, 0);
}

void ApplyNoModelInformation() {
    // Blank lines overwrite the text an earlier model may have left in the box.
    const std::string blanks(25, ' ');
    ReplaceTextBoxLine(panelCalib, CALIB_ModelBox, 0, "No information avialable!");
    for (int line = 1; line < 4; ++line)
        ReplaceTextBoxLine(panelCalib, CALIB_ModelBox, line, blanks);
    firstPosition = 1;
    lastPosition = 1024;
    dataAxisTop = 1024;
    videoFullScale = 1024;
    SetCtrlAttribute(panelMain, MAIN_BTNSend, ATTR_DIMMED, 1);
}

}  // namespace

int VideoAxisStep(uint16_t range) {
    for (const AxisStep& s : kAxisSteps)
        if (s.range == range) return s.step;
    // 0 can stand for an unknown range because no row of the table has that step; only exact
    // ranges match.
    return 0;
}

int32_t ReadHardwareInfo() {
    if (!ExchangeCommand(
            {.command = CMD_HARDWARE_INFO, .payload = replyWords, .awaited = kAnyReply}))
        statusText = "Timeout-RS-232...";
    // Covers the time-out as well, since replyFlag is then still REPLY_NONE; a measurement or
    // recorder frame that came first also ends here.
    if (replyFlag != REPLY_ORDINARY) return 0;

    StoreSensorInfo();
    // Another reply's words stay in sensorInfo only: the ranges and the layout in use
    // change for a hardware-information reply alone.
    if (sensorInfo.replyKind != kHardwareInfoKind) return 0;
    positionRange = sensorInfo.positionRange;
    modelCode = sensorInfo.modelCode;

    SetAxisScalingMode(panelMain, MAIN_VideoGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0,
                       positionRange);
    SetAxisScalingMode(panelMain, MAIN_DataGraph, VAL_BOTTOM_XAXIS, VAL_MANUAL, 1.0, 256.0);
    ApplyVideoAxisStep();

    switch (sensorInfo.sensorFamily) {
        case kStandardFamily:
            ApplyCatalogue(ModelLine::Standard);
            SetModelLimits({1, 2});
            break;
        case kClHsFamily:
            // Both lines answer with this family number, so the model code decides between them;
            // if both had the code, the Hs entry would be applied last and stay.
            ApplyCatalogue(ModelLine::Cl);
            ApplyCatalogue(ModelLine::Hs);
            SetModelLimits({1, 2, 3});
            break;
        default:
            ApplyNoModelInformation();
            break;
    }
    // Tells that a hardware-information reply was taken in, even when its family is unknown.
    return 1;
}
