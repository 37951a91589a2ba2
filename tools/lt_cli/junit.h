// A run of lt-cli as one JUnit test case, so that a loop over a test stand's sensors
// gives a dashboard one row per sensor: passed, failed (the fields that differ) or in
// error (no sensor, no file, why).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cli {

struct TestRun {
    std::string suite;      // "lt-cli send"
    std::string className;  // "lt-cli.send"
    std::string name;       // the sensor's device
    double seconds = 0.0;
    std::vector<std::pair<std::string, std::string>> properties;
    int exitCode = 0;
    // kDiffers: the failure's message and its lines (one per differing field); any other
    // code but kDone: the error's message.
    std::string message;
    std::vector<std::string> lines;
};

// The JUnit XML document of the run: a testsuite with its properties and one testcase.
std::string JUnitXml(const TestRun& run);
// Writes it whole, replacing the file in one step; kDone, or kUsageOrPort with the reason.
int WriteJUnit(const std::string& path, const TestRun& run);

}  // namespace cli
