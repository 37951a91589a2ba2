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

bool SensorIsToTake(uint16_t blocks, uint16_t sensor) {
    return ConfirmPopup("RS-232-Baudrate",
                        "The parameters hold RS-232-Baudrate " + std::to_string(blocks) + " (" +
                            Baud(blocks) + "), the sensor holds " + std::to_string(sensor) + " (" +
                            Baud(sensor) + ").\nSend " + Baud(blocks) +
                            " as the sensor's baud rate?\nNo keeps the sensor's " + Baud(sensor) +
                            ".") != 0;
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
    if (!sensorBaudWord || *sensorBaudWord == blocks) {
        lastChoice = BaudWordChoice::Same;
    } else if (SensorIsToTake(blocks, *sensorBaudWord)) {
        lastChoice = BaudWordChoice::BlocksSent;
    } else {
        blocks = *sensorBaudWord;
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
