#include "link/handshake.h"

#include "link/com232.h"

// Identification of the model comes with the parameter exchange; until then a sensor
// that answers the echo check counts as connected.
int ConnectAndIdentify(int32_t port) {
    SendDummyFrame(port);
    return EchoCheck(port);
}
