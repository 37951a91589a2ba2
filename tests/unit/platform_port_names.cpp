// The device a port number opens when none was chosen.
#include <gtest/gtest.h>

#include "platform/port_names.h"

namespace {

TEST(PortNames, DeviceOfAPortNumber) {
#ifdef _WIN32
    const std::pair<int, const char*> cases[] = {
        {1, "COM1"}, {2, "COM2"}, {9, "COM9"}, {10, "COM10"}, {256, "COM256"}};
#else
    const std::pair<int, const char*> cases[] = {
        {1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {10, "/dev/ttyS9"}, {256, "/dev/ttyS255"}};
#endif
    for (const auto& [port, device] : cases) EXPECT_EQ(lt::platform::DefaultDevice(port), device);
}

}  // namespace
