// Fixture of the recorder and X-FLASH tests: the program on the simulated sensor, the
// record file in a temporary directory, the date and time of a recording fixed.
#pragma once

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "recorder/recorder.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {

inline constexpr const char* kRecordDate = "06-15-2024";
inline constexpr const char* kRecordTime = "13:45:10";

class RecorderTest : public AppFixture {
  protected:
    void SetUp() override {
        openPortInSetUp = false;
        AppFixture::SetUp();
        SetRecorderClockTexts([] { return std::string(kRecordDate); },
                              [] { return std::string(kRecordTime); });
    }

    void TearDown() override {
        SetRecorderClockTexts(nullptr, nullptr);
        AppFixture::TearDown();
    }

    // The program up on a sensor of `config`, the record file in the test's directory.
    void Start(const lt::sensor::SensorConfig& config = lt::sensor::SensorConfig::Standard()) {
        StartProgram(config);
        recordFilePath = RecordFile();
    }

    std::string RecordFile() { return TempDir() + "/RECORD.DAT"; }

    lt::sensor::SensorModel& Sensor() { return SimulatedSensorLine().sensor(); }
    lt::sensor::FaultSwitches& Faults() { return SimulatedSensorLine().faults(); }

    // Mode, increment and count on the Recorder panel, as the user sets them.
    static void SetSampling(int mode, double increment, int count) {
        SetCtrlVal(panelRecorder, RECORDER_DROPrs232mode, mode);
        SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, increment);
        SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, count);
    }

    static void PressStart() {
        CC_CBTNStartRecord(panelRecorder, RECORDER_CBTNStartRecord, EVENT_COMMIT);
    }
    static void PressStop() {
        CC_PICBTNStopRecord(panelRecorder, RECORDER_PICBTNStopRecord, EVENT_COMMIT);
    }

    // Once `samples` rows are in (or a minute of virtual time has passed, so that a
    // broken loop cannot hang the test).
    void WhenSamplesTaken(int samples, std::function<void()> action) {
        const double limit = Timer() + 60.0;
        When([samples, limit] { return SamplesTaken() >= samples || Timer() > limit; },
             std::move(action));
    }

    static int SamplesTaken() {
        double value = 0;
        GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &value);
        return static_cast<int>(value);
    }
    static std::string Text(int panel, int control) {
        std::string text;
        GetCtrlVal(panel, control, &text);
        return text;
    }
    static std::string StatusLine() { return Text(panelMain, MAIN_StatusLine); }
    static std::string RecorderStatus() { return Text(panelRecorder, RECORDER_RecorderStatusBox); }
    static int Attr(int panel, int control, int attribute) {
        int value = 0;
        GetCtrlAttribute(panel, control, attribute, &value);
        return value;
    }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The frames of command `command` the sensor received since the start.
    std::vector<lt::sensor::ReceivedFrame> FramesOf(uint16_t command) {
        std::vector<lt::sensor::ReceivedFrame> frames;
        for (const auto& f : Sensor().receivedFrames())
            if (((f.bytes[2] << 8) | f.bytes[3]) == command) frames.push_back(f);
        return frames;
    }

  private:
};

}  // namespace lt::testing
