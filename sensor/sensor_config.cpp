/*
 * Builds the sensor presets as plain values: a preset starts from the struct's defaults and
 * overwrites what differs. For the CL and HS presets, FamilyFour sets the identification first,
 * and FactoryBlocks then fits window, set-point and calibration to positionRange, so that order
 * matters. FromName picks a maker by its text name.
 */
#include "sensor/sensor_config.h"

#include <cstdio>

namespace lt::sensor {

namespace {

std::string FirmwareText(const char* series, uint16_t version, const char* model) {
    char text[80];
    // Version 309 prints as V3.09: 309 / 100 is 3, and the remainder 9 is padded to two digits.
    std::snprintf(text, sizeof text, "%s Firmware V%u.%02u  %s", series, version / 100u,
                  version % 100u, model);
    return text;
}

// The factory blocks of a model with its own range and calibration, in the standard or
// the CL layout.
void FactoryBlocks(SensorConfig& c, uint32_t slope, int32_t offset, bool cl) {
    c.para0[5] = c.positionRange;
    // A range of 2048 gives a window end of 2048 and a set-point of 1024.
    c.para0[6] = static_cast<uint16_t>(c.positionRange / 2);
    if (cl) {
        c.para0[13] = c.para0[14];  // the CL layout keeps the video threshold one word earlier
        c.para0[14] = 0;
    }
    // The unsigned cast keeps the bits of a negative offset; SensorModel::evaluate joins the
    // halves and reads them as signed again.
    const auto off = static_cast<uint32_t>(offset);
    c.para1[11] = static_cast<uint16_t>(slope & 0xFFFF);
    c.para1[12] = static_cast<uint16_t>(slope >> 16);
    c.para1[13] = static_cast<uint16_t>(off & 0xFFFF);
    c.para1[14] = static_cast<uint16_t>(off >> 16);
}

// A model of the second family (CL and HS rows): 2048 positions.
SensorConfig FamilyFour(uint16_t modelCode, const char* model) {
    SensorConfig c;
    c.sensorFamily = 4;
    c.infoWord1 = 512;
    c.infoWord2 = 125;
    c.positionRange = 2048;
    c.xflashRange = 2048;
    c.modelCode = modelCode;
    c.firmwareText = FirmwareText("T-VEK-LT", 314, model);
    return c;
}

}  // namespace

SensorConfig SensorConfig::Standard() {
    return SensorConfig{};
}

SensorConfig SensorConfig::Cl() {
    SensorConfig c = FamilyFour(20050, "LT-50-CL");
    c.videoRangeCode = 256;
    // The slope counts per 1024 positions: position 2048 gives 35000 + 2048 * 22500 / 1024 = 80000
    // um.
    FactoryBlocks(c, 22500, 35000, true);
    return c;
}

SensorConfig SensorConfig::Hs() {
    SensorConfig c = FamilyFour(55, "LT-55-HS");
    FactoryBlocks(c, 5000, 50000, false);
    return c;
}

SensorConfig SensorConfig::Foreign() {
    SensorConfig c = Standard();
    c.firmwareText = FirmwareText("T-VEK-TB", 314, "TB-80");
    return c;
}

SensorConfig SensorConfig::OldFirmware() {
    SensorConfig c = Standard();
    c.firmwareVersion = 309;
    c.firmwareText = FirmwareText("T-VEK-LT", 309, "LT-80");
    return c;
}

bool SensorConfig::FromName(const std::string& name, SensorConfig& out) {
    struct Preset {
        const char* name;
        SensorConfig (*make)();
    };
    static const Preset presets[] = {{"standard", Standard},
                                     {"cl", Cl},
                                     {"hs", Hs},
                                     {"foreign", Foreign},
                                     {"oldfw", OldFirmware}};
    for (const auto& p : presets) {
        // The match is case-sensitive, and `out` stays untouched when no name fits.
        if (name == p.name) {
            out = p.make();
            return true;
        }
    }
    return false;
}

}  // namespace lt::sensor
