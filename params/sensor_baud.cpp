#include "params/sensor_baud.h"

#include <optional>

#include "link/com232.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

std::optional<uint16_t> sensorBaudWord;
BaudWordChoice lastChoice = BaudWordChoice::Same;

uint16_t& BlocksBaudWord() {
    return Para1Of(LayoutByModel()).word[para1::kRs232Baudrate];
}

std::string Baud(uint16_t word) {
    return std::to_string(BaudRateOfIndex(word)) + " baud";
}

// The sensor's word as read, or else, on a serial line, the rate it answers at: it runs at
// its word until a command 190, which gives the word its index. Nothing over TCP, whose
// far end's rate the PC does not know.
std::optional<uint16_t> SensorBaudWordOrLineRate() {
    if (sensorBaudWord || connection.commType != 0) return sensorBaudWord;
    return static_cast<uint16_t>(connection.baudIndex);
}

bool SensorIsToTake(uint16_t blocks, uint16_t sensor) {
    const std::string sensorSide =
        sensorBaudWord
            ? "the sensor holds " + std::to_string(sensor) + " (" + Baud(sensor) + ")"
            : "the sensor answers at " + Baud(sensor) + " (its RS-232-Baudrate was not read)";
    const std::string question = "The parameters hold RS-232-Baudrate " + std::to_string(blocks) +
                                 " (" + Baud(blocks) + "), " + sensorSide + ".\nSend " +
                                 Baud(blocks) + " as the sensor's baud rate?\nNo keeps the " +
                                 "sensor's " + Baud(sensor) + ".";
    return ConfirmPopup("RS-232-Baudrate", question) != 0;
}

}  // namespace

void ForgetSensorBaudWord() {
    sensorBaudWord.reset();
}

void NoteSensorBaudWordOfBlocks() {
    sensorBaudWord = BlocksBaudWord();
}

void TakeChangedBaudIndex(uint16_t index) {
    // Both layouts: the settings file saves the one of the sensor type it knows.
    parameterSet.std1.word[para1::kRs232Baudrate] = index;
    parameterSet.cl1.word[para1::kRs232Baudrate] = index;
    sensorBaudWord = index;
}

BaudWordChoice ChooseBaudWordToSend() {
    uint16_t& blocks = BlocksBaudWord();
    const std::optional<uint16_t> sensor = SensorBaudWordOrLineRate();
    if (!sensor || *sensor == blocks) {
        lastChoice = BaudWordChoice::Same;
    } else if (SensorIsToTake(blocks, *sensor)) {
        lastChoice = BaudWordChoice::BlocksSent;
    } else {
        blocks = *sensor;
        lastChoice = BaudWordChoice::SensorsKept;
    }
    return lastChoice;
}

BaudWordChoice LastBaudWordChoice() {
    return lastChoice;
}

std::string BaudWordChoiceText(BaudWordChoice choice) {
    const std::string rate = Baud(BlocksBaudWord());
    switch (choice) {
        case BaudWordChoice::SensorsKept:
            return "Transmission successful - sensor's " + rate + " kept";
        case BaudWordChoice::BlocksSent:
            return "Transmission successful - file's " + rate + " sent";
        case BaudWordChoice::Same:
            break;
    }
    return "";
}
