// Connection handshake and identification of the sensor.
#pragma once

#include <cstdint>

int ConnectAndIdentify(int32_t port);
