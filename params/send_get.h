// SEND and GET: the parameter blocks to and from the sensor's RAM or EEPROM or a
// parameter file, as the RAM / EEPROM / FILE radio buttons choose.
#pragma once

#include <cstdint>
#include <string>

// The last parameter file chosen, for saving and loading alike.
extern std::string parameterFilePath;

// Makes `target` (1 RAM, 2 EEPROM, 3 file) the transfer target and switches its radio
// button on and the other two off.
void SelectTransferTarget(uint16_t target);

// GET from RAM or EEPROM: both blocks into the parameter set and the panels. False when a
// block did not come.
bool GetParameterBlocks(uint16_t target);
// SEND to RAM or EEPROM: the panels read into the parameter set, then both blocks written.
// False when a block was not acknowledged.
bool SendParameterBlocks(uint16_t target);

int CC_RBTRam(int panel, int control, int event);
int CC_RBTEeprom(int panel, int control, int event);
int CC_RBTFile(int panel, int control, int event);
int CC_BTNSend(int panel, int control, int event);
int CC_BTNGet(int panel, int control, int event);
