// Recordings that wait for the sensor's own frames (RS-232 modes 1 and 3) while the
// sensor's RAM holds another mode: the recorder asks to SEND the parameters first, and a
// refusal starts nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "connect/handshake.h"
#include "params/parameter_set.h"
#include "tests/integration/popup_support.h"
#include "tests/integration/recorder_fixture.h"

namespace lt::testing {
namespace {

using lt::sensor::SensorConfig;

struct ModeCase {
    const char* name;
    int ram;     // RS-232 mode the sensor's RAM holds
    int ring;    // the mode chosen on the Recorder panel
    int answer;  // to the question, when one comes
    bool asked;
    bool records;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class RecorderSensorMode : public RecorderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RecorderSensorMode, TheRingsModeReachesTheSensorBeforeARecordingWaitsForIt) {
    const ModeCase c = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.para1[para1::kRs232Mode] = static_cast<uint16_t>(c.ram);
    config.triggerPeriod = config.streamPeriod = 0.05;
    Start(config);
    ConnectAndIdentify(connection.comPort);
    Choose(panelRecorder, RECORDER_DROPrs232mode, c.ring);
    ClearPopups();
    Sensor().clearReceivedFrames();
    QueuePopupAnswer({c.answer, ""});
    const double limit = Timer() + 3.0;
    When([limit] { return SamplesTaken() >= 5 || Timer() > limit; }, PressStop);

    PressStart();

    const bool asked = !PopupLog().empty() && PopupLog()[0].kind == "confirm";
    EXPECT_EQ(asked, c.asked);
    if (asked) {
        EXPECT_NE(PopupLog()[0].text.find("RS-232 mode " + std::to_string(c.ram)),
                  std::string::npos)
            << PopupLog()[0].text;
    }
    EXPECT_EQ(SamplesTaken() >= 5, c.records) << StatusLine();
    const int held = Sensor().ram(1)[para1::kRs232Mode];
    EXPECT_EQ(held, c.asked && c.answer ? c.ring : c.ram);
    if (c.records) return;
    // Refused: nothing written to the sensor, no file, the panel as it was.
    EXPECT_TRUE(Sensor().receivedFrames().empty());
    EXPECT_FALSE(std::filesystem::exists(RecordFile()));
    EXPECT_EQ(StatusLine(), "Data-Recorder not started: the sensor's RAM holds RS-232 mode " +
                                std::to_string(c.ram));
    EXPECT_EQ(Attr(panelRecorder, RECORDER_CBTNStartRecord, ATTR_DIMMED), 0);
}

INSTANTIATE_TEST_SUITE_P(Recording, RecorderSensorMode,
                         ::testing::Values(ModeCase{"TriggerSentFirst", 0, 1, 1, true, true},
                                           ModeCase{"OutputSentFirst", 0, 3, 1, true, true},
                                           ModeCase{"Refused", 0, 1, 0, true, false},
                                           ModeCase{"AlreadyHeld", 3, 3, 0, false, true},
                                           ModeCase{"PcRequestNeedsNone", 1, 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lt::testing
