// What lt-cli tells about the sensor as JSON, the same for every command that does.
#pragma once

#include <QJsonObject>
#include <string>

namespace cli {

// The identification, as `lt-cli identify --json` prints it.
QJsonObject IdentityJson();
// The measurement RUN showed last, as the window's indicators show it: value,
// calibratedValue [mm], leftEdge, rightEdge, edges, verdict.
QJsonObject MeasurementJson();
// IN or OUT, as the value indicator marks it.
std::string Verdict();

}  // namespace cli
