// One table of what controls of the program's panels hold when the logic sets them:
// rounding to the control's decimals, the range, ring items, numbers as texts and texts
// as numbers. The window's runtime (tests/integration/control_rules.cpp) and the headless
// one of lt-cli and the fuzzer (tests/headless/control_rules.cpp) both run it, so that
// the two cannot drift apart. What the window does is the rule: the user sees it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/ui.h"

namespace lt::testing {

enum class Op { None, SetDouble, SetInt, SetText, SetMin, SetMax, SetPrecision, ReplaceItem };

struct Step {
    Op op = Op::None;
    double number = 0.0;         // the number set; a list item's value
    const char* text = nullptr;  // the text set; a list item's label
    int index = 0;               // the list item replaced (its count: one more)
};

struct ControlCase {
    const char* what;
    int resource;  // the panel
    int control;
    std::array<Step, 2> steps;  // in order; all but the last must succeed
    int result;                 // what the last step returns
    double value;               // GetCtrlVal as a number afterwards
    const char* text;           // GetCtrlVal as a text afterwards (nullptr: not asked)
};

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline Step SetDouble(double v) {
    return {Op::SetDouble, v};
}
inline Step SetInt(int v) {
    return {Op::SetInt, static_cast<double>(v)};
}
inline Step SetText(const char* text) {
    return {Op::SetText, 0.0, text};
}
inline Step Attr(Op op, double v) {
    return {op, v};
}
inline Step ReplaceItem(int index, const char* label, int value) {
    return {Op::ReplaceItem, static_cast<double>(value), label, index};
}

// The controls, by kind (the panel files give their decimals and ranges):
//   indicators MAIN_ValueMmIndicator (3 decimals, 0..4294968), RECORDER_SamplesTakenIndicator
//   (0 decimals, 0..65535); spin boxes RECORDER_TimeIncrementSetting (3 decimals,
//   0..99999), RECORDER_SampleCountSetting (0..65535), CONNECT_NUMrs232comport (1..255);
//   slider PARA2_SLIDEVideoThreshold (10..950); rings RECORDER_DROPrs232mode (0..3,
//   "PC REQUEST" ...), PARA1_DROPaverage (1, 2, 4 ... 256 labelled as their values);
//   texts MAIN_StatusLine, RECORDER_RecorderStatusBox; toggle MAIN_ZoomToggle, button
//   MAIN_BTNRun.
inline const std::vector<ControlCase>& ControlCases() {
    static const std::vector<ControlCase> cases = {
        // Indicators: rounded to their decimals, held in range.
        {"indicator rounds",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetDouble(12.34567)},
         0,
         12.346,
         "12.346"},
        {"indicator rounds half away from zero",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetDouble(1.0005)},
         0,
         1.001,
         "1.001"},
        {"indicator below range", MAIN, MAIN_ValueMmIndicator, {SetDouble(-5)}, 0, 0, "0.000"},
        {"indicator above range",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetDouble(1e9)},
         0,
         4294968,
         nullptr},
        {"indicator given NaN", MAIN, MAIN_ValueMmIndicator, {SetDouble(kNaN)}, 0, 0, nullptr},
        {"indicator of whole numbers",
         RECORDER,
         RECORDER_SamplesTakenIndicator,
         {SetDouble(3.5)},
         0,
         4,
         "4"},
        {"indicator's range from the logic",
         MAIN,
         MAIN_ValueMmIndicator,
         {Attr(Op::SetMax, 100), SetDouble(250)},
         0,
         100,
         nullptr},
        {"indicator's range lowered under its value",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetDouble(250), Attr(Op::SetMax, 100)},
         0,
         100,
         nullptr},
        {"indicator's decimals from the logic",
         MAIN,
         MAIN_ValueMmIndicator,
         {Attr(Op::SetPrecision, 1), SetDouble(2.25)},
         0,
         2.3,
         "2.3"},
        {"indicator's decimals lowered under its value",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetDouble(2.375), Attr(Op::SetPrecision, 1)},
         0,
         2.4,
         "2.4"},
        {"indicator set by text",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetText(" 7.25 ")},
         0,
         7.25,
         "7.250"},
        {"indicator set by a text that is no number",
         MAIN,
         MAIN_ValueMmIndicator,
         {SetText("7.25 mm")},
         UIE_BAD_ATTRIBUTE,
         0,
         nullptr},

        // Spin boxes: rounded as their text shows the number, held in range.
        {"spin box rounds",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {SetDouble(0.12345)},
         0,
         0.123,
         "0.123"},
        {"spin box rounds as the number's text does",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {SetDouble(1.0005)},
         0,
         1,
         "1.000"},
        {"spin box above range",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {SetDouble(1e6)},
         0,
         99999,
         "99999.000"},
        {"spin box's range lowered under its value",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {SetDouble(50), Attr(Op::SetMax, 10)},
         0,
         10,
         nullptr},
        {"spin box's minimum above its maximum",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {Attr(Op::SetMin, 200000), SetDouble(5)},
         0,
         200000,
         nullptr},
        {"spin box's decimals lowered",
         RECORDER,
         RECORDER_TimeIncrementSetting,
         {SetDouble(0.125), Attr(Op::SetPrecision, 1)},
         0,
         0.1,
         "0.1"},
        {"whole-number spin box rounds half away from zero",
         RECORDER,
         RECORDER_SampleCountSetting,
         {SetDouble(12.5)},
         0,
         13,
         "13"},
        {"whole-number spin box below range",
         CONNECT,
         CONNECT_NUMrs232comport,
         {SetInt(0)},
         0,
         1,
         "1"},
        {"whole-number spin box set by text",
         RECORDER,
         RECORDER_SampleCountSetting,
         {SetText("250")},
         0,
         250,
         "250"},
        {"whole-number spin box set by a text that is no number",
         RECORDER,
         RECORDER_SampleCountSetting,
         {SetText("12abc")},
         UIE_BAD_ATTRIBUTE,
         1000,
         nullptr},
        {"slider rounds and holds its range",
         PARA2,
         PARA2_SLIDEVideoThreshold,
         {SetDouble(2.6)},
         0,
         10,
         "10"},
        {"slider above range",
         PARA2,
         PARA2_SLIDEVideoThreshold,
         {SetDouble(1000.4)},
         0,
         950,
         nullptr},

        // Rings: a value of their items, their label as their text.
        {"ring takes an item's value",
         RECORDER,
         RECORDER_DROPrs232mode,
         {SetInt(1)},
         0,
         1,
         "EXTERNAL TRIGGER"},
        {"ring rounds to an item's value", PARA1, PARA1_DROPaverage, {SetDouble(7.6)}, 0, 8, "8"},
        {"ring refuses a value of no item",
         PARA1,
         PARA1_DROPaverage,
         {SetInt(3)},
         UIE_VALUE_NOT_IN_LIST,
         2,
         "2"},
        {"ring set by an item's label",
         RECORDER,
         RECORDER_DROPrs232mode,
         {SetText("CONTINUOUS (NO RECORD)")},
         0,
         2,
         "CONTINUOUS (NO RECORD)"},
        {"ring set by a text that is no label",
         RECORDER,
         RECORDER_DROPrs232mode,
         {SetText("3")},
         UIE_VALUE_NOT_IN_LIST,
         0,
         "PC REQUEST"},
        {"ring item replaced",
         RECORDER,
         RECORDER_DROPrs232mode,
         {ReplaceItem(3, "SENSOR OUTPUT", 7), SetInt(7)},
         0,
         7,
         "SENSOR OUTPUT"},
        {"ring item added after the last",
         RECORDER,
         RECORDER_DROPrs232mode,
         {ReplaceItem(4, "EXTRA", 9), SetInt(9)},
         0,
         9,
         "EXTRA"},
        {"ring item beyond the end",
         RECORDER,
         RECORDER_DROPrs232mode,
         {ReplaceItem(5, "EXTRA", 9)},
         UIE_BAD_ATTRIBUTE,
         0,
         "PC REQUEST"},

        // Texts: numbers written as the control's precision or the number says.
        {"text given a whole number", MAIN, MAIN_StatusLine, {SetInt(42)}, 0, 42, "42"},
        {"text given a fraction", MAIN, MAIN_StatusLine, {SetDouble(2.5)}, 0, 2.5, "2.5"},
        {"text given a long fraction",
         RECORDER,
         RECORDER_RecorderStatusBox,
         {SetDouble(1.0 / 3.0)},
         0,
         0.333333333333,
         "0.333333333333"},
        {"text with a number in blanks",
         MAIN,
         MAIN_StatusLine,
         {SetText("  12.5 ")},
         0,
         12.5,
         "  12.5 "},
        {"text that starts with a number",
         MAIN,
         MAIN_StatusLine,
         {SetText("12 mm")},
         0,
         0,
         "12 mm"},
        {"text with its precision",
         MAIN,
         MAIN_StatusLine,
         {Attr(Op::SetPrecision, 2), SetDouble(3.14159)},
         0,
         3.14,
         "3.14"},

        // Buttons: a toggle is on for any number but 0; a plain button holds none.
        {"toggle set on", MAIN, MAIN_ZoomToggle, {SetInt(5)}, 0, 1, "1"},
        {"toggle set off", MAIN, MAIN_ZoomToggle, {SetInt(1), SetDouble(0)}, 0, 0, "0"},
        {"plain button", MAIN, MAIN_BTNRun, {SetInt(1)}, 0, 0, "0"},
    };
    return cases;
}

// The panel file of each resource, under the source tree's panels/.
inline std::string PanelFile(int resource) {
    const char* names[] = {"", "calib", "connect", "main", "para1", "para2", "recorder"};
    return std::string(LT_SOURCE_DIR "/panels/") + names[resource] + ".ui";
}

inline int ApplyStep(int panel, int control, const Step& step) {
    switch (step.op) {
        case Op::None:
            return 0;
        case Op::SetDouble:
            return SetCtrlVal(panel, control, step.number);
        case Op::SetInt:
            return SetCtrlVal(panel, control, static_cast<int>(step.number));
        case Op::SetText:
            return SetCtrlVal(panel, control, std::string(step.text));
        case Op::SetMin:
            return SetCtrlAttribute(panel, control, ATTR_MIN_VALUE, step.number);
        case Op::SetMax:
            return SetCtrlAttribute(panel, control, ATTR_MAX_VALUE, step.number);
        case Op::SetPrecision:
            return SetCtrlAttribute(panel, control, ATTR_PRECISION, static_cast<int>(step.number));
        case Op::ReplaceItem:
            return ReplaceListItem(panel, control, step.index, step.text,
                                   static_cast<int>(step.number));
    }
    return 0;
}

// Runs every case on a panel of its own: `load` makes one of a resource, DiscardPanel
// ends it.
inline void ExpectControlCases(int (*load)(int resource)) {
    for (const ControlCase& c : ControlCases()) {
        SCOPED_TRACE(c.what);
        const int panel = load(c.resource);
        ASSERT_GT(panel, 0);
        const Step* last = &c.steps[0];
        for (const Step& step : c.steps)
            if (step.op != Op::None) last = &step;
        for (const Step& step : c.steps) {
            if (step.op == Op::None) continue;
            const int result = ApplyStep(panel, c.control, step);
            EXPECT_EQ(result, &step == last ? c.result : 0);
        }
        double value = -1;
        EXPECT_EQ(GetCtrlVal(panel, c.control, &value), 0);
        EXPECT_DOUBLE_EQ(value, c.value);
        if (c.text) {
            std::string text;
            EXPECT_EQ(GetCtrlVal(panel, c.control, &text), 0);
            EXPECT_EQ(text, c.text);
        }
        DiscardPanel(panel);
    }
}

}  // namespace lt::testing
