// The measuring modes through the window's buttons against the emulator on a
// pseudo-terminal, in real time, when the user or the sensor leaves the tidy path: RUN
// clicked while VIDEO still finishes its cycle, bytes after every reply, a lost reply.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "display/gui.h"
#include "link/data_block.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"

namespace {

// As the user clicks: a dimmed button takes no click.
void ClickButton(int control) {
    QTest::mouseClick(CtrlWidget(panelMain, control), Qt::LeftButton);
}

bool Dimmed(int control) {
    int dimmed = 0;
    GetCtrlAttribute(panelMain, control, ATTR_DIMMED, &dimmed);
    return dimmed == 1;
}

bool ModeButtonsDimmed() {
    return Dimmed(MAIN_BTNRun) && Dimmed(MAIN_BTNVideo) && Dimmed(MAIN_BTNData);
}

bool ModeButtonsUsable() {
    return !Dimmed(MAIN_BTNRun) && !Dimmed(MAIN_BTNVideo) && !Dimmed(MAIN_BTNData);
}

// Runs `action` once, from the event loop of a running mode, as soon as `condition` holds
// (looked at every `everyMs` milliseconds; 0 keeps the loop from ever waiting).
std::unique_ptr<QTimer> When(std::function<bool()> condition, std::function<void()> action,
                             int everyMs = 0) {
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, condition, action] {
        if (!condition()) return;
        t->stop();
        action();
    });
    t->start(everyMs);
    return timer;
}

// Runs `action` once after `ms` milliseconds, unless the timer is gone by then.
std::unique_ptr<QTimer> After(int ms, std::function<void()> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, action);
    timer->start(ms);
    return timer;
}

// Command and argument of every frame in the emulator's log (one frame a line, hex).
std::vector<std::pair<int, int>> LoggedRequests(const std::string& path) {
    std::vector<std::pair<int, int>> requests;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);) {
        std::istringstream hex(line);
        std::vector<int> bytes;
        for (unsigned byte = 0; hex >> std::hex >> byte;) bytes.push_back(static_cast<int>(byte));
        if (bytes.size() >= 6)
            requests.emplace_back((bytes[2] << 8) | bytes[3], (bytes[4] << 8) | bytes[5]);
    }
    return requests;
}

std::string LogPath(const char* name) {
    return ::testing::TempDir() + name;
}

// STOP in the middle of VIDEO's cycle, RUN clicked at once: RUN is still dimmed while the
// cycle fetches its last blocks, and once VIDEO has ended RUN measures.
TEST(ModesUnderFaults, RunClickedRightAfterStopInVideoWaitsForTheCycle) {
    lt::testing::UseRealClock();
    const std::string log = LogPath("video-stop-run.log");
    bench::EmulatorProcess emulator({"--pty", "--log", log});
    ASSERT_FALSE(emulator.device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 19200));
    ASSERT_EQ(sensorClass, 1) << statusText;

    bool dimmedAfterStop = false;
    uint64_t runsInsideVideo = 0;
    const double start = Timer();
    auto stopMidCycle = When(
        [start] { return statusText == "Waiting for Data[64] Block 1 ..." || Timer() > start + 5; },
        [&] {
            ClickButton(MAIN_BTNStop);
            dimmedAfterStop = ModeButtonsDimmed();
            const uint64_t before = runCycleCount;
            ClickButton(MAIN_BTNRun);
            runsInsideVideo = runCycleCount - before;
        });
    ClickButton(MAIN_BTNVideo);

    EXPECT_TRUE(dimmedAfterStop);
    EXPECT_EQ(runsInsideVideo, 0u);
    EXPECT_EQ(statusText, "Data[64] block received!");
    EXPECT_TRUE(ModeButtonsUsable());
    // Every cycle the sensor saw is whole: its four block requests in a row.
    const auto requests = LoggedRequests(log);
    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i] != std::make_pair(9, 0)) continue;
        ASSERT_LT(i + 3, requests.size());
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(requests[i + k], std::make_pair(9, 64 * k)) << i;
    }

    const uint64_t before = runCycleCount;
    auto stop = After(1000, [] { ClickButton(MAIN_BTNStop); });
    ClickButton(MAIN_BTNRun);
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    EXPECT_GT(runCycleCount - before, 10u);  // about 25 a second at 19200 baud
    CloseCom(connection.comPort);
}

uint16_t drawnMaximum = 0;
std::set<uint16_t> drawnValues;
int profilesDrawn = 0;

void OnProfileDrawn(int graph) {
    if (graph != MAIN_VideoGraph) return;
    ++profilesDrawn;
    drawnMaximum =
        std::max(drawnMaximum, *std::max_element(dataBlockBuffer, dataBlockBuffer + 256));
    drawnValues.insert(dataBlockBuffer, dataBlockBuffer + 256);
}

// A sensor that sends bytes after every reply: identification reads the firmware text
// from its start, and VIDEO draws the sensor's profiles, never the bytes after them.
// A block is read whole only when the program looks before the bytes after it come (a
// few milliseconds); a loaded machine misses that now and then, the block is refused
// ("More than 64 data-words !") and the next cycle tries again. So VIDEO runs until its
// first profile, however many cycles that takes.
TEST(ModesUnderFaults, BytesAfterEveryReplyNeitherSpoilIdentificationNorProfiles) {
    struct Case {
        long baud;
        int extra;
    };
    for (const Case c : {Case{9600, 40}, Case{19200, 200}}) {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, " + std::to_string(c.extra) + " bytes");
        lt::testing::UseRealClock();
        const std::string log = LogPath("extra-bytes.log");
        bench::EmulatorProcess emulator({"--pty", "--baud", std::to_string(c.baud), "--log", log,
                                         "--fault", "extra-bytes=" + std::to_string(c.extra)});
        ASSERT_FALSE(emulator.device().empty());
        ASSERT_TRUE(bench::StartProgram(emulator.device(), c.baud));
        EXPECT_EQ(firmwareText.rfind("T-VEK-LT", 0), 0u) << firmwareText;
        ASSERT_EQ(sensorClass, 1) << statusText;

        drawnMaximum = 0;
        drawnValues.clear();
        profilesDrawn = 0;
        displayListeners.profileDrawn = OnProfileDrawn;
        // A bound for a machine that misses almost every block (a heavily loaded one took
        // over 100 cycles, 45 s), not a pace; looked at seldom, so that the loop waits for
        // the bytes as it does without a test. Both cases stay within the test's time-out.
        const double giveUp = Timer() + 50;
        auto stop = When([giveUp] { return profilesDrawn >= 1 || Timer() > giveUp; },
                         [] { ClickButton(MAIN_BTNStop); }, 100);
        ClickButton(MAIN_BTNVideo);
        displayListeners.profileDrawn = nullptr;

        const auto requests = LoggedRequests(log);
        const auto cycles = std::count(requests.begin(), requests.end(), std::make_pair(9, 0));
        EXPECT_GE(profilesDrawn, 1) << statusText << " after " << cycles << " cycles";
        EXPECT_LE(drawnMaximum, videoFullScale);
        // The ripple of a real profile: not one value repeated.
        EXPECT_GT(drawnValues.size(), 10u);
        EXPECT_TRUE(ModeButtonsUsable());
        CloseCom(connection.comPort);
    }
}

// A sensor that drops one reply in a hundred: each lost reply is asked for again and RUN
// goes on until STOP.
TEST(ModesUnderFaults, RunGoesOnPastSingleLostReplies) {
    lt::testing::UseRealClock();
    bench::EmulatorProcess emulator({"--pty", "--baud", "115200", "--fault", "drop-every=100"});
    ASSERT_FALSE(emulator.device().empty());
    ASSERT_TRUE(bench::StartProgram(emulator.device(), 115200));
    ASSERT_EQ(sensorClass, 1) << statusText;

    const uint64_t before = runCycleCount;
    double stoppedAt = 0;
    auto stop = After(4500, [&stoppedAt] {
        stoppedAt = Timer();
        ClickButton(MAIN_BTNStop);
    });
    ClickButton(MAIN_BTNRun);

    EXPECT_GT(stoppedAt, 0.0) << "RUN ended before STOP";
    EXPECT_NE(statusText, "Timeout RS232-Line!");
    EXPECT_GT(runCycleCount - before, 120u);  // past the first lost reply at least
    EXPECT_TRUE(ModeButtonsUsable());
    CloseCom(connection.comPort);
}

}  // namespace
