// lt-cli publish's topic names, time stamps and pacing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <vector>

#include "tools/lt_cli/publish/names.h"
#include "tools/lt_cli/publish/pacing.h"

namespace {

using namespace cli::publish;

// These tests check how publish names its topics, stamps its times and thins its messages. Device
// names become single topic levels, by-id links are looked up in a folder the test builds itself,
// and times are passed in as plain numbers, so no test needs a device or waits on a clock.
TEST(PublishNames, ATopicLevelKeepsNoSeparatorOrWildcard) {
    const struct {
        const char* text;
        const char* level;
    } cases[] = {
        {"T-VEK-LT_80_usb-FTDI_FT232R-if00-port0", "T-VEK-LT_80_usb-FTDI_FT232R-if00-port0"},
        {"a/b", "a_b"},
        {"#+", "__"},
        {"tcp:10.0.0.7:4001", "tcp_10.0.0.7_4001"},
        {"two words", "two_words"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TopicLevel(c.text), c.level) << c.text;
    // The three parts are joined with underscores, and the slash inside the device name is
    // replaced as in TopicLevel.
    EXPECT_EQ(DefaultSensorId("T-VEK-LT", 20050, "usb-FTDI/x"), "T-VEK-LT_20050_usb-FTDI_x");
}

// A device named by its by-id link, or by the node the link leads to, has the link's name;
// any other device its own file name.
TEST(PublishNames, TheByIdNameIsFoundForTheNodeToo) {
    QTemporaryDir dir;
    namespace fs = std::filesystem;
    const fs::path byId = fs::path(dir.path().toStdString()) / "by-id";
    const fs::path node = fs::path(dir.path().toStdString()) / "ttyUSB3";
    fs::create_directory(byId);
    {
        // An ordinary empty file serves as the device node; the lookup needs only something the
        // link can lead to.
        std::FILE* f = std::fopen(node.c_str(), "w");
        std::fclose(f);
    }
    fs::create_symlink(node, byId / "usb-Maker_Cable_A1B2-if00-port0");
    const struct {
        std::string device;
        const char* name;
    } cases[] = {
        {(byId / "usb-Maker_Cable_A1B2-if00-port0").string(), "usb-Maker_Cable_A1B2-if00-port0"},
        {node.string(), "usb-Maker_Cable_A1B2-if00-port0"},
        {"/dev/pts/7", "7"},
        {"tcp:10.0.0.7:4001", "tcp:10.0.0.7:4001"},
    };
    for (const auto& c : cases) EXPECT_EQ(ByIdName(c.device, byId.string()), c.name) << c.device;
}

TEST(PublishNames, TimeIsUtcWithMilliseconds) {
    using namespace std::chrono;
    // The 7 ms at the end test that the fraction is padded to three digits.
    const system_clock::time_point t{milliseconds(1799008036007)};  // 2027-01-03T20:27:16.007Z
    EXPECT_EQ(UtcIsoTime(t), "2027-01-03T20:27:16.007Z");
    EXPECT_EQ(UtcIsoTime(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

// Which of the messages at these times go out.
std::vector<bool> Paced(double rate, const std::vector<double>& times) {
    // One Pacer takes all the times in order, since each answer depends on the messages before it.
    Pacer pacer(rate);
    std::vector<bool> sent;
    for (double t : times) sent.push_back(pacer.due(t));
    return sent;
}

TEST(PublishPacing, AtMostTheRateTheNewestOfEachSlot) {
    const struct {
        const char* what;
        double rate;
        std::vector<double> times;
        std::vector<bool> sent;
    } cases[] = {
        {"no rate: every one", 0, {0, 0.001, 0.002}, {true, true, true}},
        {"slower than the rate: every one", 10, {0, 0.2, 0.4}, {true, true, true}},
        // 160 a second thinned to 100: the grid, not the last send, sets the slots.
        {"faster: one a slot on the grid",
         100,
         {0, 0.00625, 0.0125, 0.01875, 0.025, 0.03125, 0.0375},
         {true, false, true, false, true, true, false}},
        {"after a pause no burst", 10, {0, 1.0, 1.01, 1.05, 1.1}, {true, true, false, false, true}},
    };
    // At 100 a second the slots are 10 ms wide: 0.025 falls in the third and 0.03125 in the
    // fourth, so both go out although only 6.25 ms apart. Counted from the last send, 0.03125
    // would have been held back.
    for (const auto& c : cases) EXPECT_EQ(Paced(c.rate, c.times), c.sent) << c.what;
}

}  // namespace
