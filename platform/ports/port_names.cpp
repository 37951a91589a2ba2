/*
 * Maps port 1 to COM1 on Windows and /dev/ttyS0 elsewhere.
 */
#include "platform/port_names.h"

namespace lt::platform {

std::string DefaultDevice(int port) {
#ifdef _WIN32
    return "COM" + std::to_string(port);
#else
    return "/dev/ttyS" + std::to_string(port - 1);
#endif
}

}  // namespace lt::platform
