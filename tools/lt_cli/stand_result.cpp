/*
 * Turns the outcome of one command into a JUnit test case. The constructor starts the clock, the
 * setters leave a name or a comparison, and finish() joins these with the sensor's identity and
 * the exit code. A failure's text comes from LastFailure(), so finish() has to run after the
 * Fail() that ended the command.
 */
#include "tools/lt_cli/stand_result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include "connect/connection_state.h"
#include "link/identification.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/junit.h"
#include "tools/lt_cli/sensor_json.h"

namespace cli {

namespace {

// The identification as properties: what tells one sensor of the stand from another.
void AddIdentity(TestRun* run) {
    // No identity read means no properties, not empty ones.
    if (!HardwareInfoRead()) return;
    const QJsonObject identity = IdentityJson();
    // Arrays are skipped because a property holds a single string.
    for (auto it = identity.begin(); it != identity.end(); ++it)
        if (!it.value().isArray())
            run->properties.emplace_back(it.key().toStdString(),
                                         it.value().toVariant().toString().toStdString());
}

// 1 gives "1 field differs", 0 and 2 give "0 fields differ" and "2 fields differ".
std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

StandResult::StandResult(const char* command) : command_(command) {
    clock_.start();
}

int StandResult::finish(const std::string& path, int exitCode) const {
    if (path.empty()) return exitCode;
    TestRun run{.suite = "lt-cli " + command_,
                .className = "lt-cli." + command_,
                .name = name_.empty() ? ConnectionDeviceShown() : name_,
                .seconds = static_cast<double>(clock_.elapsed()) / 1000.0,
                .properties = {},
                .exitCode = exitCode,
                .message = {},
                .lines = DifferenceLines(comparison_)};
    AddIdentity(&run);
    if (exitCode == kDiffers)
        run.message = Plural(comparison_.differences.size(), "field differs", "fields differ") +
                      ": " + comparison_.first.name + " against " + comparison_.second.name;
    else if (exitCode != kDone)
        run.message = LastFailure();
    // A failed write replaces the run's own code, even when that already told of a failure.
    const int written = WriteJUnit(path, run);
    return written == kDone ? exitCode : written;
}

}  // namespace cli
