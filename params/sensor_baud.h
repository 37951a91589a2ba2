// The sensor's own baud word (PARA1 "RS-232-Baudrate", the rate it starts at), apart from
// the rate the PC's port runs at: the word the sensor holds as last read from it, sent to
// it or changed by command 190, and which of the two words SEND writes.
#pragma once

#include <cstdint>
#include <string>

// A new connection: the sensor's word is known again once its PARA1 is read.
void ForgetSensorBaudWord();
// The blocks' baud word (active layout) is the sensor's: after a get or a send of PARA1.
void NoteSensorBaudWordOfBlocks();
// After an answered command 190: the sensor holds `index`, and so does the parameter set.
void TakeChangedBaudIndex(uint16_t index);

enum class BaudWordChoice {
    Same,         // the blocks hold the sensor's word, or it is not known (TCP)
    SensorsKept,  // the blocks took the sensor's word back
    BlocksSent,   // the user chose the blocks' (a parameter file's) word
};
// Before SEND to RAM or EEPROM: when the blocks hold another baud word than the sensor,
// asks whether the sensor is to take it; on No the blocks take the sensor's word. A word
// not read on a serial line is taken to be the rate the sensor answers at.
BaudWordChoice ChooseBaudWordToSend();
// The choice of the last SEND.
BaudWordChoice LastBaudWordChoice();
// The status text of a SEND that succeeded with `choice`; "" for Same.
std::string BaudWordChoiceText(BaudWordChoice choice);
