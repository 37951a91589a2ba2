// What identification learned of the connected sensor. Apart from identification.cpp, which
// talks to the sensor, so that the parameter layouts can ask without the port code.
#include "link/com232.h"
#include "link/identification.h"

SensorInfo sensorInfo{};

bool HardwareInfoRead() {
    return sensorInfo.replyKind == CMD_HARDWARE_INFO;
}
