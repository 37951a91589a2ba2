// What one simulated LT sensor is: its identification, its parameter blocks at power-on
// and the behaviour of its line. Presets cover the families the PC program tells apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lt::sensor {

using Block = std::array<uint16_t, 15>;

// A default-constructed config is the standard preset.
struct SensorConfig {
    // Identification (answers to commands 7 and 10).
    std::string firmwareText = "T-VEK-LT Firmware V3.14  LT-80";  // series id first
    uint16_t sensorFamily = 1;                                    // 1 standard line, 4 CL/HS line
    uint16_t infoWord1 = 1024;                                    // pixels of the CCD line
    uint16_t infoWord2 = 78;                                      // pixel pitch in 0.1 um
    uint16_t infoWord3 = 0;
    uint16_t positionRange = 4096;
    uint16_t xflashRange = 4096;
    uint16_t infoWord6 = 0;
    uint16_t infoWord7 = 256;
    uint16_t firmwareVersion = 314;
    uint16_t modelCode = 80;
    uint16_t videoRangeCode = 1024;  // 1024: samples run to 1024, else to 256

    // Parameter blocks in EEPROM at power-on; RAM starts as a copy. The factory sets the
    // evaluation window to the whole line and the set-point to its middle; um-Slope
    // (about 4.9 um per position) and um-Offset (70 mm) are 32-bit, low word first.
    Block para0 = {500, 1, 1, 1, 1, 4096, 2048, 100, 100, 2, 0, 0, 0, 0, 25};
    Block para1 = {256, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0x1170, 0x0001};

    // Line and behaviour.
    long baud = 19200;              // the sensor's own rate at power-on
    double processingDelay = 0.0;   // seconds between a frame's last byte and the answer
    double triggerPeriod = 0.1;     // RS-232 mode 1: external trigger every this many seconds
    double streamPeriod = 0.02;     // RS-232 mode 3: a recorder frame every this many seconds
    double motionPeriod = 4.0;      // the object crosses the line and back in this time (0: still)
    uint16_t sensorTolerance = 50;  // tolerance set with the potentiometer on the housing

    static SensorConfig Standard();     // LT-80, 1024 pixels, firmware 3.14
    static SensorConfig Cl();           // LT-50-CL
    static SensorConfig Hs();           // LT-55-HS
    static SensorConfig Foreign();      // a sensor of the TB series
    static SensorConfig OldFirmware();  // LT-80 with firmware 3.09
    // Preset by name: standard, cl, hs, foreign, oldfw. False for an unknown name.
    static bool FromName(const std::string& name, SensorConfig& out);
};

}  // namespace lt::sensor
