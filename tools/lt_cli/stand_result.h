// What a test stand keeps of a parameter command's run: the sensor (device, identity),
// the time it took, and the fields that differ or why it failed, as a JUnit file.
#pragma once

#include <QElapsedTimer>
#include <string>

#include "tools/lt_cli/differences.h"

namespace cli {

class StandResult {
  public:
    // `command`: "send", "diff". The run's time counts from here.
    explicit StandResult(const char* command);
    // The differences a failed run reports.
    void setComparison(const Comparison& comparison) { comparison_ = comparison; }
    // The test case's name when no sensor is involved (two files); the device otherwise.
    void setName(const std::string& name) { name_ = name; }
    // Writes the JUnit file when `path` is not empty; the run's exit code, or the write's
    // when that fails.
    int finish(const std::string& path, int exitCode) const;

  private:
    std::string command_;
    std::string name_;
    QElapsedTimer clock_;
    Comparison comparison_;
};

}  // namespace cli
