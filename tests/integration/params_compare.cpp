// Parameter values side by side: the rows of both layouts with their names, units and
// controls, each value as the panels show it, the differing rows, and the sources (panels,
// the sensor's RAM and EEPROM, parameter files) read without changing blocks or panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "connect/handshake.h"
#include "link/com232.h"
#include "params/compare_sources.h"
#include "params/panel_mapping.h"
#include "params/parameter_compare.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "sensor/sensor_config.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;
namespace fs = std::filesystem;

namespace {

// Runs the parameter comparison against a simulated sensor and checks both ends of it: how one
// value becomes a row's text, and how each source turns into a set of values. Each test first
// calls Identify with the sensor it needs, because the readers that take no layout depend on the
// one identified. Values then travel as one optional number per row, indexed in the same order as
// ParameterRowsOf, so a row number found once by RowOf fits every source. Tests that read a source
// also take a copy of the blocks or values beforehand and compare afterwards, which shows that
// reading leaves the program's state alone.
class ParameterCompare : public AppFixture {
  protected:
    // The connection is left to Identify, which can configure the simulated sensor before anything
    // talks to it.
    ParameterCompare() { openPortInSetUp = false; }
    // Starts the program on the given sensor, connects, and then discards the frames that
    // identification caused. Without that last step, a test counting frames would also count those
    // of the handshake.
    void Identify(const lt::sensor::SensorConfig& config) {
        StartProgram(config);
        ConnectAndIdentify(connection.comPort);
        TakeSensorFrames();
    }
    // Returns a reference, so writing through it changes the simulated sensor's memory directly,
    // without the program sending anything.
    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }

    // Binary mode keeps each "\n" as a single byte on every platform. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the path is returned.
    std::string WriteFile(const char* name, const std::string& text) {
        const std::string path = (fs::path(TempDir()) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// Searches for the exact key, case included, and returns -1 if the layout has no such row. Tests
// that index with the result directly must name a key of that layout.
int RowOf(ParameterLayout layout, const std::string& key) {
    const std::vector<ParameterRow> rows = ParameterRowsOf(layout);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return static_cast<int>(i);
    return -1;
}

// The value is 64 bits wide so that one type holds 16-bit words as well as signed 32-bit ones.
struct RowCase {
    const char* key;
    int64_t value;
    const char* text;     // as the panels show it
    const char* unit;     // "" for none
    const char* control;  // "" for none
    // Separate from having a control: RS-232-Baudrate names DROPBaudRate and is still not on the
    // panels.
    bool onPanels;
};

void ExpectRows(ParameterLayout layout, const std::vector<RowCase>& cases) {
    const std::vector<ParameterRow> rows = ParameterRowsOf(layout);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kParameterRowCount));
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.key);
        const int row = RowOf(layout, c.key);
        // Guards the index below against -1. A failed ASSERT leaves only this helper, so the
        // remaining cases of the table are then not checked.
        ASSERT_GE(row, 0);
        EXPECT_EQ(ShownText(layout, row, c.value), c.text);
        EXPECT_EQ(rows[row].unit, c.unit);
        EXPECT_EQ(rows[row].control, c.control);
        EXPECT_EQ(rows[row].onPanels, c.onPanels);
    }
}

TEST_F(ParameterCompare, StandardRowsShowValuesAsThePanels) {
    Identify(lt::sensor::SensorConfig::Standard());
    EXPECT_EQ(ParameterRowsOf(ParameterLayout::Standard).front().section, "PARA0");
    EXPECT_EQ(ParameterRowsOf(ParameterLayout::Standard).back().section, "PARA1");
    // um-Slope counts in steps of 1/1024: 1536 / 1024 = 1.5. The negative case is taken as
    // unsigned before dividing, so -2147483648 becomes 2^31, and 2^31 / 1024 = 2097152. um-Offset,
    // in contrast, keeps its sign.
    ExpectRows(
        ParameterLayout::Standard,
        {
            {"Power", 700, "700", "", "SLIDEpower", true},
            {"Power-Mode", 0, "MANUAL (SLIDER)", "", "DROPpowermode", true},
            {"Polarity", 1, "+24 V SWITCHING", "", "DROPpolarity", true},
            {"Eval-Mode", 0, "LEFT-EDGE", "", "DROPevalmode", true},
            {"Eval-Mode", 9, "9", "", "DROPevalmode", true},  // no item: the number
            {"Eval-Begin", 12, "12", "pixel", "NEDITEdgeLeft", true},
            {"Teach-Value", 512, "512", "pixel", "NEDITTeach", true},
            {"Upper-Tolerance", 80, "80", "pixel", "NEDITToleranceUP", true},
            {"Average", 16, "16", "scans", "DROPaverage", true},
            {"Average", 3, "3", "scans", "DROPaverage", true},
            {"Trigger-Mode", 3, "INTERNAL (THRESHOLD)", "", "DROPtrigmode", true},
            {"Analog-Out-Mode", 3, "MAX - MIN", "", "DROPanaMode", true},
            {"CCD-OP-Mode", 2, "2", "", "BINSWopmode", true},
            {"Hardware-Mode", 3, "BUTTON + POT. ON", "", "DROPhardware", true},
            {"Video-Threshold", 25, "25", "%", "SLIDEVideoThreshold", true},
            {"Trigger-Threshold", 256, "256", "pixel", "NUMTriggThreshold", true},
            {"RS-232-Mode", 1, "EXTERNAL TRIGGER", "", "DROPrs232mode", true},
            {"RS-232-Baudrate", 4, "115200 baud", "", "DROPBaudRate", false},
            {"Analog-Zoom-Mode", 2, "ZOOM 2", "", "DROPzoomMode", true},
            {"Para7", 65535, "65535", "", "", false},
            {"um-Slope", 1536, "1.5000000000", "µm/pixel", "NUMumSlope", true},
            // Written signed: 2^31 and more are negative in the file.
            {"um-Slope", -2147483648LL, "2097152.0000000000", "µm/pixel", "NUMumSlope", true},
            {"um-Offset", -70000, "-70000", "µm", "NUMumOffset", true},
        });
}

TEST_F(ParameterCompare, ClRowsShowValuesAsThePanels) {
    Identify(lt::sensor::SensorConfig::Cl());
    EXPECT_EQ(ParameterRowsOf(ParameterLayout::Cl).front().section, "PARA0-CL");
    // Some keys exist in both layouts but behave differently: Trigger-Threshold has a unit and a
    // control in the standard rows and neither here.
    ExpectRows(ParameterLayout::Cl,
               {
                   {"Eval-Mode", 2, "WIDTH", "", "DROPevalmode", true},
                   {"Analog-Zoom-Mode", 7, "ZOOM 7", "", "DROPzoomMode", true},
                   {"Video-Threshold", 40, "40", "%", "SLIDEVideoThreshold", true},
                   {"Para15", 5, "5", "", "", false},
                   {"Trigger-Threshold", 300, "300", "", "", false},  // no CL control
                   {"Para4", 1, "1", "", "", false},
                   {"um-Slope", 1024, "1.0000000000", "µm/pixel", "NUMumSlope", true},
               });
}

TEST_F(ParameterCompare, RingTextsFollowTheItemsTheRingHolds) {
    Identify(lt::sensor::SensorConfig::Standard());
    // Identification names the items of a peak sensor's evaluation modes.
    ReplaceListItem(panelPara1, PARA1_DROPevalmode, 0, "LEFT-PEAK", 0);
    // The same value 0 gives "LEFT-EDGE" while the ring has its usual items, so the text must come
    // from the ring's present items and not from a fixed table.
    EXPECT_EQ(
        ShownText(ParameterLayout::Standard, RowOf(ParameterLayout::Standard, "Eval-Mode"), 0),
        "LEFT-PEAK");
}

TEST_F(ParameterCompare, RowsDifferWhenTwoValuesHeldDisagree) {
    Identify(lt::sensor::SensorConfig::Standard());
    const ParameterLayout layout = ParameterLayout::Standard;
    const ParameterValues a = ValuesOfBlocks(BlocksOf(layout));
    ParameterValues b = a;
    const int teach = RowOf(layout, "Teach-Value"), power = RowOf(layout, "Power");
    const int mode = RowOf(layout, "Eval-Mode");
    // Adding one to the value held guarantees a difference whatever the sensor's teach value is.
    // The dereference relies on blocks supplying a value for this row.
    b[teach] = *a[teach] + 1;
    b[power].reset();  // a file without the key: nothing to differ
    ParameterValues c = a;
    c[mode] = 2;

    struct Case {
        const char* what;
        std::vector<ParameterValues> sources;
        std::vector<int> differing;
    };
    // In the last case b and c differ in two rows: teach is one higher in b, and mode was set to 2
    // in c. Power does not count, since b holds no value to set against c's. The case with three
    // sources shows that a difference need not involve the second one.
    const std::vector<Case> cases = {
        {"one source", {a}, {}},
        {"the same values", {a, a}, {}},
        {"one value changed, one missing", {a, b}, {teach}},
        {"the third source differs", {a, a, c}, {mode}},
        {"each pair", {b, c}, {teach, mode}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<CompareRow> rows = CompareParameterValues(layout, k.sources);
        std::vector<int> differing;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Every source needs a cell in every row, including rows where it has no value, so
            // that columns stay aligned with the sources.
            ASSERT_EQ(rows[i].cells.size(), k.sources.size());
            if (rows[i].differs) differing.push_back(static_cast<int>(i));
        }
        // Sorting both lists lets the case table name its rows in any order.
        std::sort(differing.begin(), differing.end());
        std::vector<int> expected = k.differing;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(differing, expected);
        EXPECT_EQ(CountDifferingRows(rows), static_cast<int>(expected.size()));
    }
    const std::vector<CompareRow> rows = CompareParameterValues(layout, {a, b});
    // A missing value shows as an empty text and an empty optional, so it cannot be mistaken for a
    // 0 that is really held.
    EXPECT_EQ(rows[power].cells[1].text, "");
    EXPECT_FALSE(rows[power].cells[1].value);
    EXPECT_EQ(rows[mode].cells[0].text, "RIGHT-EDGE");
    // The way back: values laid over a set of blocks end up in their own words, here b's changed
    // teach value in PARA0.
    EXPECT_EQ(BlocksWithValues(b, BlocksOf(layout)).para0[para0::kTeachValue], *b[teach]);
}

TEST_F(ParameterCompare, PanelValuesAreWhatSendWouldReadAndLeaveTheBlocks) {
    Identify(lt::sensor::SensorConfig::Standard());
    // A copy taken before the controls change, so the last check compares against the old state
    // and not against the live blocks.
    const LayoutBlocks before = BlocksOf(ParameterLayout::Standard);
    SetCtrlVal(panelPara2, PARA2_NEDITTeach, 777);
    SetCtrlVal(panelCalib, CALIB_NUMumSlope, 2.0);
    const ParameterValues panels = PanelValues();
    EXPECT_EQ(panels[RowOf(ParameterLayout::Standard, "Teach-Value")], 777);
    // The panel's 2.0 is converted as it would be for sending: 2.0 * 1024 = 2048.
    EXPECT_EQ(panels[RowOf(ParameterLayout::Standard, "um-Slope")], 2048);
    // Panels and blocks now disagree on purpose. Had PanelValues stored what it read, the blocks
    // would hold 777 and 2048 here.
    EXPECT_EQ(ParameterSetValues(), ValuesOfBlocks(before));
}

TEST_F(ParameterCompare, SensorBlocksAreReadWithoutTouchingBlocksOrPanels) {
    Identify(lt::sensor::SensorConfig::Standard());
    Sensor().eeprom(0)[para0::kTeachValue] = 1234;
    // The slope spans two words, low word first. 2.0 * 1024 = 2048 fits the low one, so the high
    // word has to be 0 for the result expected below.
    Sensor().eeprom(1)[11] = 2048;  // um-Slope 2.0, low word
    const ParameterValues setBefore = ParameterSetValues();
    const ParameterValues panelsBefore = PanelValues();

    LayoutBlocks eeprom;
    // The checks below look into the blocks this call fills, so the test stops if the read fails.
    ASSERT_TRUE(ReadSensorBlocks(kTargetEeprom, &eeprom));
    EXPECT_EQ(eeprom.para0[para0::kTeachValue], 1234);
    EXPECT_EQ(eeprom.para1.umSlope, 2048u);
    EXPECT_EQ(ParameterSetValues(), setBefore);
    EXPECT_EQ(PanelValues(), panelsBefore);
    EXPECT_EQ(StatusLine(), "Parameter-frame received! - Line Ok!");

    // The same frames as GET from EEPROM: commands 4, argument 0 then 1.
    const auto frames = TakeSensorFrames();
    // Exactly one frame per block. The count holds because Identify emptied the list, and it must
    // be checked before the frames are indexed.
    ASSERT_EQ(frames.size(), 2u);
    // Bytes 3 and 5 are the low bytes of the command and of the argument, which names the block.
    for (int block = 0; block < 2; ++block) {
        EXPECT_EQ(frames[block][3], CMD_READ_EEPROM);
        EXPECT_EQ(frames[block][5], block);
    }
}

TEST_F(ParameterCompare, FileValuesAreTheKeysTheFileHolds) {
    Identify(lt::sensor::SensorConfig::Standard());
    const ParameterLayout layout = ParameterLayout::Standard;
    ParameterValues values;
    // The text covers several rules at once: sections and keys match in any letter case, "x" is no
    // number and leaves Power without a value, and a 32-bit value keeps its sign. Eval-End is cut
    // to 16 bits: 70000 - 65536 = 4464.
    ASSERT_EQ(ReadParameterFileValues(WriteFile("p.ini",
                                                "[para0]\nTEACH-VALUE = 300\nEval-End = 70000\n"
                                                "Power = x\n[PARA1]\num-Slope = -1\n"),
                                      &values),
              0);
    // The list has full length even for a file with few keys; absent ones are empty entries.
    ASSERT_EQ(values.size(), static_cast<size_t>(kParameterRowCount));
    for (int row = 0; row < kParameterRowCount; ++row) {
        const std::string key = ParameterRowsOf(layout)[row].key;
        SCOPED_TRACE(key);
        if (key == "Teach-Value")
            EXPECT_EQ(values[row], 300);
        else if (key == "Eval-End")
            EXPECT_EQ(values[row], 4464);  // the low 16 bits, as loading takes them
        else if (key == "um-Slope")
            EXPECT_EQ(values[row], -1);
        else
            EXPECT_FALSE(values[row]);
    }
    // The call is given no layout, so the identified standard sensor decides which sections count.
    // A file with only a CL section therefore has none to offer.
    EXPECT_EQ(ReadParameterFileValues(WriteFile("cl.ini", "[PARA0-CL]\nPower = 1\n"), &values),
              kNoParameterSections);
}

}  // namespace
