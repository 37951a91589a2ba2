/*
 * Builds the running program around each test and takes it apart again, all in one process. SetUp
 * puts the clock, popups and directories in place before StartProgram resets the sensor, loads the
 * panels and opens the port. Panels, port and globals belong to the process and not to the
 * fixture, so TearDown has to release them for the next test.
 */
#include "tests/support/app_fixture.h"

#include <QTimer>
#include <filesystem>
#include <random>

#include "app/startup.h"
#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"

namespace lt::testing {

namespace {

// Registrations outlive a test, so only the first SetUp in the process makes them.
bool callbacksRegistered = false;

}  // namespace

void AppFixture::SetUp() {
    UseVirtualClock();
    ScriptPopups(true);
    ClearPopups();
    if (!callbacksRegistered) {
        RegisterPanelControlIds();
        RegisterAllCallbacks();
        callbacksRegistered = true;
    }
    SetResourceDir(LT_BINARY_DIR);
    SetProjectDirForTests(TempDir());
    if (openPortInSetUp) StartProgram();
}

void AppFixture::TearDown() {
    // Goes first: hooks may refer to locals of the finished test and must not fire during the
    // closing below.
    hooks_.clear();
    stopRequest = 1;
    CloseCom(connection.comPort);
    SetComDevice(connection.comPort, "");
    DiscardAllPanels();
    SetProjectDirForTests("");
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

void AppFixture::When(std::function<bool()> condition, std::function<void()> action) {
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    // An interval of 0 fires on each pass of the event loop, which polls the condition.
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, condition, action] {
        if (!condition()) return;
        // Stopped before the action, which may pump events itself and would otherwise be started
        // again.
        t->stop();
        action();
    });
    t->start();
    hooks_.push_back(std::move(timer));
}

void AppFixture::StartProgram() {
    StartProgram(lt::sensor::SensorConfig{});
}

void AppFixture::StartProgram(const lt::sensor::SensorConfig& config) {
    ResetSimulatedSensor(config);
    // A failed ASSERT leaves only this function; a test that calls it directly runs on.
    ASSERT_TRUE(LoadAllPanels());
    InitGlobals();
    SetComDevice(connection.comPort, kSimulatedDevice);
    ASSERT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0);
    // Forgets the frames sent while opening.
    SimulatedSensorLine().sensor().clearReceivedFrames();
}

std::vector<std::vector<uint8_t>> AppFixture::TakeSensorFrames() {
    auto& sensor = SimulatedSensorLine().sensor();
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : sensor.receivedFrames())
        frames.emplace_back(f.bytes.begin(), f.bytes.end());
    sensor.clearReceivedFrames();
    return frames;
}

void AppFixture::Pump(double seconds) {
    const double end = Timer() + seconds;
    while (Timer() < end) ProcessSystemEvents();
}

std::string AppFixture::TempDir() {
    if (tempDir_.empty()) {
        std::random_device rd;
        tempDir_ = (std::filesystem::temp_directory_path() /
                    ("lt-test-" + std::to_string(rd()) + std::to_string(rd())))
                       .string();
        std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
}

}  // namespace lt::testing
