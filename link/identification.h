// Identification of the sensor: its firmware text (series) and hardware information
// (model, ranges, firmware version).
#pragma once

#include <cstdint>

// The words of the sensor's answer to command 10 (reply bytes 2 to 25, big-endian).
// Words this program stores without further use keep their neutral names.
struct SensorInfo {
    uint16_t replyKind;     // 10 for a hardware-information reply
    uint16_t sensorFamily;  // 1 standard line (1024 pixels), 4 CL/HS line (512 pixels)
    uint16_t infoWord1;
    uint16_t infoWord2;
    uint16_t infoWord3;
    uint16_t positionRange;  // sub-pixel positions; upper bound of every position
    uint16_t xflashRange;    // range of the linearisation graph
    uint16_t infoWord6;
    uint16_t infoWord7;
    uint16_t firmwareVersion;  // below 310 the sensor is refused
    uint16_t modelCode;        // catalogue row; 20001 and above: CL parameter layout
    uint16_t videoRangeCode;   // 1024: videoFullScale 1024, else 256
};

extern SensorInfo sensorInfo;

inline constexpr uint16_t kMinFirmwareVersion = 310;
inline constexpr int kFirmwareTextBytes = 72;

// Reads the firmware text into firmwareText; returns the bytes that were waiting (72 or
// more is success).
int32_t ReadFirmwareInfo();
// Reads the hardware information into sensorInfo and applies it (ranges, scales,
// catalogue). 1 when it was read (whatever the family), 0 on time-out or a wrong reply.
int32_t ReadHardwareInfo();

// True once the hardware information was read: modelCode names the connected model,
// whether the catalogue lists it or not.
bool HardwareInfoRead();

// The step of videoAxisTable for a position range; 0 for a range the sensors do not have.
int VideoAxisStep(uint16_t range);
