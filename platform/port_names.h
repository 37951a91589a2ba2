// The device a port number opens when the user chose none. Plain C++, no Qt: the
// portable core's tests check it on both systems.
#pragma once

#include <string>

namespace lt::platform {

// "COMn" on Windows; "/dev/ttyS<n-1>" elsewhere.
std::string DefaultDevice(int port);

}  // namespace lt::platform
