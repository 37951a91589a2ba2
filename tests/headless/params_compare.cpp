// Values as the panels show them on the headless runtime lt-cli runs on: the same ring
// texts, decimals and units as the window's (tests/integration/params_compare.cpp).
#include <gtest/gtest.h>

#include <string>

#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_compare.h"
#include "platform/headless/headless.h"
#include "platform/popups.h"
#include "platform/ui.h"

// A program without a window brings its own popups; this test asks nothing.
int MessagePopup(const std::string&, const std::string&) {
    return 0;
}
int ConfirmPopup(const std::string&, const std::string&) {
    return 0;
}
int GenericMessagePopup(const std::string&, const std::string&, const std::vector<std::string>&,
                        int) {
    return 0;
}
int FileSelectPopup(const std::string&, const std::string&, const std::string&, const std::string&,
                    int, const std::vector<std::string>&, std::string*) {
    // Answers as if the user had closed the dialog without choosing a file.
    return VAL_NO_FILE_SELECTED;
}

namespace {

// The position of `key` among the layout's rows, or -1 when the layout has no such key. The same
// key may sit at another position in another layout, so the index is valid only with the layout it
// was looked up in.
int RowOf(ParameterLayout layout, const std::string& key) {
    const std::vector<ParameterRow> rows = ParameterRowsOf(layout);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return static_cast<int>(i);
    return -1;
}

TEST(HeadlessCompare, ValuesShowAsInTheWindow) {
    // The panel information is loaded and the control ids are registered before any panel is built
    // from them.
    ASSERT_TRUE(lt::headless::LoadPanelInfo(LT_SOURCE_DIR "/panels"));
    RegisterPanelControlIds();
    // Each entry pairs a global panel handle with its resource. The loop stores the new handle
    // through the pointer, so the program's own code finds the panels. The first entry spells out
    // std::pair to fix the type of the others.
    for (auto [handle, resource] : {std::pair{&panelMain, MAIN},
                                    {&panelPara1, PARA1},
                                    {&panelPara2, PARA2},
                                    {&panelCalib, CALIB},
                                    {&panelRecorder, RECORDER},
                                    {&panelConnect, CONNECT}}) {
        *handle = LoadPanel(0, "", resource);
        ASSERT_GT(*handle, 0);
    }
    // The cases cover values shown as a name (1 as RIGHT-EDGE), as a plain number, and scaled:
    // 1536 shows as 1.5, which is 1536 / 1024, with ten decimals.
    const struct {
        ParameterLayout layout;
        const char* key;
        int64_t value;
        const char* text;
        const char* unit;
    } cases[] = {
        {ParameterLayout::Standard, "Eval-Mode", 1, "RIGHT-EDGE", ""},
        {ParameterLayout::Standard, "Average", 64, "64", "scans"},
        {ParameterLayout::Standard, "Average", 3, "3", "scans"},
        {ParameterLayout::Standard, "RS-232-Baudrate", 0, "9600 baud", ""},
        {ParameterLayout::Standard, "um-Slope", 1536, "1.5000000000", "µm/pixel"},
        {ParameterLayout::Standard, "Teach-Value", 512, "512", "pixel"},
        {ParameterLayout::Cl, "Analog-Zoom-Mode", 3, "ZOOM 3", ""},
        {ParameterLayout::Cl, "Trigger-Threshold", 300, "300", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int row = RowOf(c.layout, c.key);
        // Stops before -1 could be used as an index into the rows below.
        ASSERT_GE(row, 0);
        EXPECT_EQ(ShownText(c.layout, row, c.value), c.text);
        EXPECT_EQ(ParameterRowsOf(c.layout)[row].unit, c.unit);
    }
}

}  // namespace
