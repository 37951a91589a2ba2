// A test fixture that brings the program up the way start-up does, offscreen, on the
// virtual clock, with scripted popups and the in-process simulated sensor.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/command_bytes.h"

namespace lt::sensor {
struct SensorConfig;
}

namespace lt::testing {

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the panels, sets the globals and opens the simulated sensor on connection.comPort.
    // Call from a test (SetUp runs it with the default sensor unless the test class
    // sets openPortInSetUp = false and calls it itself).
    void StartProgram();
    void StartProgram(const lt::sensor::SensorConfig& config);

    // Frames the simulated sensor received since the last call (36 bytes each).
    std::vector<std::vector<uint8_t>> TakeSensorFrames();
    // Runs the event pump for `seconds` of virtual time.
    void Pump(double seconds);
    // A fresh directory for files of this test.
    std::string TempDir();

    // Runs `action` once, from the event pump of a running loop, as soon as `condition`
    // holds.
    void When(std::function<bool()> condition, std::function<void()> action);

    bool openPortInSetUp = true;

  private:
    std::string tempDir_;
    std::vector<std::unique_ptr<QObject>> hooks_;
};

}  // namespace lt::testing
