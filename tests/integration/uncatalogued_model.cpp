// Models the catalogue does not list (no sensor class): SEND to FILE, GET from FILE and the
// settings file keep the blocks read, in the layout of the model code that packing uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "app/startup.h"
#include "connect/handshake.h"
#include "link/com232.h"
#include "link/identification.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "sensor/sensor_config.h"
#include "tests/integration/identify_support.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {
namespace {

using lt::sensor::SensorConfig;

// Runs send, get and the settings file on sensors whose sensorClass stays 0 after identification.
// Each table row gives a preset, the family and model code written over it, and the file text and
// block layout to expect. StartOn plants 777 as the teach value and connects; the tests follow
// that number into a file, back into the parameter block and on to the teach field of the panel.
struct Unlisted {
    const char* name;
    SensorConfig (*preset)();
    uint16_t family;
    uint16_t model;
    const char* sections;  // the file's first line
    const char* hardwareType;
    ParameterLayout layout;
};

const Unlisted kUnlisted[] = {
    {"CL", SensorConfig::Cl, 4, 20001, "[PARA0-CL]", "Hardware-Type = 3", ParameterLayout::Cl},
    {"standard", SensorConfig::Standard, 1, 999, "[PARA0]", "Hardware-Type = 0",
     ParameterLayout::Standard},
};

class UncataloguedModel : public AppFixture {
  protected:
    void SetUp() override {
        openPortInSetUp = false;
        AppFixture::SetUp();
    }

    void StartOn(const Unlisted& u) {
        // Both rows run in one test, so from the second row on the port and panels of the row
        // before must be closed first.
        if (panelMain > 0) {
            CloseCom(connection.comPort);
            DiscardAllPanels();
        }
        SensorConfig config = u.preset();
        config.sensorFamily = u.family;
        config.modelCode = u.model;
        config.para0[para0::kTeachValue] = 777;
        StartProgram(config);
        ConnectAndIdentify(connection.comPort);
        ASSERT_EQ(modelCode, u.model);
        // The precondition of the whole suite: a model that got a class would not exercise the
        // unlisted case.
        ASSERT_EQ(sensorClass, 0);
        ClearPopups();
    }

    // Binary mode keeps the "\r\n" line ends that the tests compare. A file that cannot be opened
    // reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static uint16_t Teach(ParameterLayout layout) { return Para0Of(layout)[para0::kTeachValue]; }
};

TEST_F(UncataloguedModel, ParameterFilesGoRoundInTheModelsLayout) {
    for (const Unlisted& u : kUnlisted) {
        SCOPED_TRACE(u.name);
        StartOn(u);
        const std::string path = TempDir() + "/" + u.name + ".ini";
        SelectTransferTarget(kTargetFile);
        // Queued before the call, because the handler asks for the path while it runs.
        QueuePopupAnswer({VAL_NEW_FILE_SELECTED, path});
        CC_BTNSend(panelMain, MAIN_BTNSend, EVENT_COMMIT);
        EXPECT_EQ(StatusLine(), "Parameter saved to file!");
        const std::string text = Read(path);
        // Searching backwards from position 0 can match only at the very start, so the section
        // must be the first line.
        EXPECT_EQ(text.rfind(std::string(u.sections) + "\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("Teach-Value = 777\r\n"), std::string::npos) << text;

        // Loaded back into the blocks the panels show and SEND packs.
        Para0Of(u.layout)[para0::kTeachValue] = 5;
        QueuePopupAnswer({VAL_EXISTING_FILE_SELECTED, path});
        CC_BTNGet(panelMain, MAIN_BTNGet, EVENT_COMMIT);
        EXPECT_EQ(StatusLine(), "Parameter read from file!");
        // The block held 5 just before, so 777 can only have come from the file.
        EXPECT_EQ(Teach(u.layout), 777);
        EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 777);
    }
}

TEST_F(UncataloguedModel, TheSettingsFileKeepsTheBlocksForTheNextStart) {
    for (const Unlisted& u : kUnlisted) {
        SCOPED_TRACE(u.name);
        StartOn(u);
        const std::string path = TempDir() + "/LT-Zazir.ini";
        SaveAppSettings(path);
        const std::string text = Read(path);
        EXPECT_NE(text.find(std::string("[HARDWAREINFO]\r\n") + u.hardwareType + "\r\n"),
                  std::string::npos)
            << text;
        // The section name must be followed directly by a line beginning with Power, so an empty
        // section fails.
        EXPECT_NE(text.find(std::string(u.sections) + "\r\nPower"), std::string::npos) << text;

        // The next start, before any sensor answers, shows them.
        sensorInfo = {};
        sensorClass = 0;
        // Defaults come before the load; the other way round they would overwrite the values just
        // read.
        SetParameterDefaults();
        LoadAppSettings(path);
        EXPECT_EQ(Teach(u.layout), 777);
        EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 777);
    }
}

}  // namespace
}  // namespace lt::testing
