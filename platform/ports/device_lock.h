// One program at a time on a serial device, whatever name it was opened by.
#pragma once

#include <string>

namespace lt::platform {

// Takes an advisory lock on the open device `fd`. Every name of a device (a link under
// /dev/serial/by-id, the node behind it) is one inode and so one lock, which a per-name
// lock file and the tty's exclusive flag (root passes it) are not. True when taken, or
// when the system has no such locks; false when another program holds the device, with
// *holder naming it ("PID 1234 (lt-cli)") when the system tells, else empty.
bool LockOpenDevice(int fd, std::string* holder);

}  // namespace lt::platform
