// lt-cli identify: the window's handshake, and what it learned about the sensor.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "link/com232.h"
#include "link/identification.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/headless/headless.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/sensor_json.h"

namespace cli {

namespace {

// Number of leading characters of firmwareText given out as the series; substr takes a shorter
// text whole.
constexpr size_t kSeriesLength = 8;

// The firmware text without its padding.
std::string Trimmed(const std::string& text) {
    // The explicit length 5 keeps the NUL in the set of padding characters; without it the string
    // would end before the NUL and NUL padding would stay.
    const size_t end = text.find_last_not_of(std::string(" \t\r\n\0", 5));
    // With "AB" followed by a blank and a NUL, end is 1 and two characters remain. A text of
    // nothing but padding gives npos and so an empty string.
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Takes the modes from the labels of the panel's ring control, so the list reflects the ring's
// present content. Empty labels are skipped, which means a position in the result need not be the
// ring's index. Without the control the list is empty.
std::vector<std::string> EvaluationModes() {
    const lt::headless::Control* ring = lt::headless::FindControl(panelPara1, PARA1_DROPevalmode);
    std::vector<std::string> modes;
    if (ring)
        for (const std::string& label : ring->itemLabels)
            if (!label.empty()) modes.push_back(label);
    return modes;
}

std::string ModelText() {
    std::string text;
    GetCtrlVal(panelCalib, CALIB_ModelBox, &text);
    // The model box may hold several lines, but the output gives it one: "A", a line break, "B"
    // and a final break become "A B", the last blank falling to Trimmed.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return Trimmed(text);
}

// Prints from the program's global state, not from arguments, so it makes sense only after Connect
// has succeeded.
void PrintIdentity() {
    std::string modes;
    for (const std::string& m : EvaluationModes()) modes += (modes.empty() ? "" : ", ") + m;
    std::printf("Series:           %s\n", firmwareText.substr(0, kSeriesLength).c_str());
    std::printf("Firmware:         %s (version %u)\n", Trimmed(firmwareText).c_str(),
                sensorInfo.firmwareVersion);
    std::printf("Model code:       %u\n", sensorInfo.modelCode);
    std::printf("Model:            %s\n", ModelText().c_str());
    std::printf("Sensor class:     %d\n", sensorClass);
    std::printf("Position range:   %u\n", positionRange);
    std::printf("Evaluation modes: %s\n", modes.c_str());
    // Shows the port and rate of the connection in use, which need not have been named on the
    // command line.
    std::printf("Device:           %s at %ld baud\n", GetComDevice(connection.comPort).c_str(),
                BaudRateOfIndex(connection.baudIndex));
}

}  // namespace

// Reads the same globals as PrintIdentity and likewise needs a connected sensor; a field added to
// one belongs in the other too. The modes form an array here, empty when there are none.
QJsonObject IdentityJson() {
    QJsonArray modes;
    for (const std::string& m : EvaluationModes()) modes.append(QString::fromStdString(m));
    return {
        {"series", QString::fromStdString(firmwareText.substr(0, kSeriesLength))},
        {"firmware", QString::fromStdString(Trimmed(firmwareText))},
        {"firmwareVersion", sensorInfo.firmwareVersion},
        {"modelCode", sensorInfo.modelCode},
        {"model", QString::fromStdString(ModelText())},
        {"sensorClass", sensorClass},
        {"positionRange", positionRange},
        {"evaluationModes", modes},
        {"device", QString::fromStdString(GetComDevice(connection.comPort))},
        {"baud", static_cast<qint64>(BaudRateOfIndex(connection.baudIndex))},
    };
}

int RunIdentify(const QStringList& arguments) {
    CommandLine line("identify", "Runs the handshake and prints what the sensor is.");
    line.parser().addOption({"json", "Prints a JSON object."});
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    // A failed handshake returns its code before anything is printed, so standard output never
    // carries a partly filled identity.
    if (const int result = Connect(where); result != kDone) return result;
    if (line.parser().isSet("json"))
        std::printf("%s\n",
                    QJsonDocument(IdentityJson()).toJson(QJsonDocument::Compact).constData());
    else
        PrintIdentity();
    return kDone;
}

}  // namespace cli
