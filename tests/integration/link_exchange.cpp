// The link's exchanges against the in-process sensor on the virtual clock.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/startup.h"
#include "display/gui.h"
#include "link/com232.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "platform/testing.h"
#include "sensor/simulated_line.h"
#include "tests/support/app_fixture.h"

using lt::testing::CommandBytes;

namespace {

// Checks how the link sends frames, finds replies in the byte stream and ends its waits. Some
// tests let the simulated sensor answer; others silence it and inject hand-built bytes, so that
// nothing else can count as the reply. Injection during a blocking call has to be queued
// beforehand, since it runs once that call pumps events. The receive handler reports through
// shared globals such as replyFlag and replyWords, which tests reset first so that an old value
// cannot pass as a new result.
class LinkExchange : public lt::testing::AppFixture {
  protected:
    lt::sensor::FaultSwitches& Faults() { return lt::testing::SimulatedSensorLine().faults(); }

    // Bytes that arrive on the line as soon as the caller starts waiting.
    void ArriveWhileWaiting(std::vector<unsigned char> bytes) {
        // A zero-delay timer fires on the next pass of the event loop, which is inside the
        // exchange's wait. The bytes are captured by copy because the parameter is gone by then.
        QTimer::singleShot(0, [bytes] { lt::testing::InjectPortInput(connection.comPort, bytes); });
    }

    // Builds a whole 36-byte frame by default: two sync bytes, the kind as a word with its high
    // byte first, then zeros as data.
    static std::vector<unsigned char> Reply(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                            size_t size = 36) {
        std::vector<unsigned char> bytes(size, 0);
        bytes[0] = b0;
        bytes[1] = b1;
        bytes[2] = b2;
        bytes[3] = b3;
        return bytes;
    }

    std::string StatusLine() {
        std::string text;
        GetCtrlVal(panelMain, MAIN_StatusLine, &text);
        return text;
    }
};

TEST_F(LinkExchange, DummyFrameIsZeroAfterSync) {
    EXPECT_EQ(SendDummyFrame(connection.comPort), 1);
    // SendDummyFrame does not wait for an answer, so the line needs a moment to deliver the bytes
    // before they are looked at.
    Pump(0.05);
    const auto frames = TakeSensorFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], CommandBytes(0, 0));
    EXPECT_EQ(StatusLine(), "Writing RS-232 dummy frame ok!");
}

TEST_F(LinkExchange, EchoCheckAgainstSensor) {
    EXPECT_EQ(EchoCheck(connection.comPort), 1);
    EXPECT_EQ(statusText, "Echo Check - Line Ok!");
    const auto frames = TakeSensorFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], 5);
}

// A reply begins with 00 AA wherever it comes in the byte stream: bytes before it are
// dropped, and bytes that never begin a frame are no reply.
TEST_F(LinkExchange, EchoCheckFindsTheReplyBySyncWord) {
    struct Case {
        std::vector<unsigned char> reply;
        int result;
        const char* status;
    };
    // The stream becomes 00 00 00 AA 00 05, so a zero alone must not be taken for the frame start;
    // the first two bytes have to be dropped.
    auto shifted = Reply(0x00, 0xAA, 0x00, 0x05);
    shifted.insert(shifted.begin(), {0x00, 0x00});
    // The last case has the right kind, 5, but no AA in front of it, so it ends like silence.
    const Case cases[] = {
        {Reply(0x00, 0xAA, 0x00, 0x05), 1, "Echo Check - Line Ok!"},
        {shifted, 1, "Echo Check - Line Ok!"},
        {Reply(0x00, 0x00, 0x00, 0x05), -1, "Timeout-RS-232..."},
    };
    Faults().silent = true;
    for (const auto& c : cases) {
        statusText.clear();
        ArriveWhileWaiting(c.reply);
        EXPECT_EQ(EchoCheck(connection.comPort), c.result);
        EXPECT_EQ(statusText, c.status);
    }
}

// Whatever comes before a frame (the tail of one a flush cut, bytes after a reply), the
// handler realigns on the next 00 AA within one frame, and the bytes after a frame that
// begin the next are kept for it.
TEST_F(LinkExchange, ReceiveHandlerRealignsOnTheFrameStart) {
    auto measurement = Reply(0x00, 0xAA, 0x00, 0x08);
    measurement[4] = 0x12;
    measurement[5] = 0x34;
    const auto join = [](std::vector<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<unsigned char> tail(20, 0x11);
    const std::vector<unsigned char> junk(40, 0xEE);
    // Ten bytes starting with 00 AA: too few to decode, but enough to be recognised as a frame
    // that has begun.
    const std::vector<unsigned char> nextStart(measurement.begin(), measurement.begin() + 10);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int left;  // bytes still waiting
    };
    // In the last case 36 + 40 + 10 = 86 bytes go in and 10 stay: the frame is decoded, the junk
    // dropped and the new start kept.
    const Case cases[] = {
        {"tail of a cut frame first", join({tail, measurement}), 0},
        {"junk first", join({junk, measurement}), 0},
        {"the next frame begun", join({measurement, nextStart}), 10},
        {"junk after, then the next frame begun", join({measurement, junk, nextStart}), 10},
    };
    Faults().silent = true;
    for (const auto& c : cases) {
        // The cases that leave ten bytes queued would otherwise feed them into the next one as the
        // start of its frame.
        FlushInQ(connection.comPort);
        replyFlag = 0;
        replyWords[0] = 0;
        lt::testing::InjectPortInput(connection.comPort, c.bytes);
        Pump(0.01);
        EXPECT_EQ(replyFlag, 8) << c.name;
        EXPECT_EQ(replyWords[0], 0x1234) << c.name;
        EXPECT_EQ(GetInQLen(connection.comPort), c.left) << c.name;
    }
}

// A recorder frame the sensor sends on its own is no answer to an exchange; while the
// recorder waits for one, it is.
TEST_F(LinkExchange, UnaskedRecorderFramesCountOnlyForTheRecorder) {
    Faults().silent = true;
    for (const uint8_t kind : {0x12, 0x13}) {
        replyFlag = 0;
        frameReceived = 0;
        lt::testing::InjectPortInput(connection.comPort, Reply(0x00, 0xAA, 0x00, kind));
        Pump(0.01);
        EXPECT_EQ(replyFlag, 0) << int{kind};
        EXPECT_EQ(frameReceived, 0);
        // The same bytes are now accepted; only this flag differs from the first half of the
        // round.
        recorderFramesWanted = true;
        lt::testing::InjectPortInput(connection.comPort, Reply(0x00, 0xAA, 0x00, kind));
        Pump(0.01);
        recorderFramesWanted = false;
        // Both kinds are reported as 18, which is 0x12, so a frame of kind 0x13 does not show up
        // as 19.
        EXPECT_EQ(replyFlag, 18) << int{kind};
    }
    // Between a streamed frame and the echo's answer, the echo still gets its answer.
    auto streamed = Reply(0x00, 0xAA, 0x00, 0x13);
    auto echo = Reply(0x00, 0xAA, 0x00, 0x05);
    streamed.insert(streamed.end(), echo.begin(), echo.end());
    // Both frames arrive in one delivery of 72 bytes, so the handler must go past the first
    // without ending the echo's wait.
    ArriveWhileWaiting(streamed);
    EXPECT_EQ(EchoCheck(connection.comPort), 1);
}

// A press and release of RUN within a few milliseconds: RUN runs inside the mouse-down's
// dummy frame; what RUN ended with stays on the status line.
TEST_F(LinkExchange, StatusShowsTheOutcomeOfTheLastOperation) {
    Faults().silent = true;
    QTimer::singleShot(0, [] { CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_COMMIT); });
    CC_BTNRun(panelMain, MAIN_BTNRun, EVENT_LEFT_CLICK);
    // The outer mouse-down call finishes last, yet its dummy frame message must not replace RUN's
    // time-out.
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
}

TEST_F(LinkExchange, EchoCheckWithMeasurementReplyKeepsStatus) {
    Faults().silent = true;
    statusText = "before";
    ArriveWhileWaiting(Reply(0x00, 0xAA, 0x00, 0x08));
    // The result 0 stands for a reply of another kind, as distinct from 1 for an echo and -1 for a
    // time-out, and it leaves the status text untouched.
    EXPECT_EQ(EchoCheck(connection.comPort), 0);
    EXPECT_EQ(statusText, "before");
}

TEST_F(LinkExchange, EchoCheckTimesOutAfterOneAndAHalfSeconds) {
    Faults().silent = true;
    const double start = Timer();
    EXPECT_EQ(EchoCheck(connection.comPort), -1);
    EXPECT_GE(Timer() - start, 1.5);
    // The upper limit catches a wait that runs on; so narrow a window is workable because the
    // clock is virtual.
    EXPECT_LT(Timer() - start, 1.6);
    EXPECT_EQ(StatusLine(), "Timeout-RS-232...");
}

TEST_F(LinkExchange, LineCheckGetsMeasurementFrame) {
    stopRequest = 0;
    // The result is the kind of the frame received, 8 for a measurement, and success leaves
    // stopRequest alone.
    EXPECT_EQ(LineCheck(), 8);
    EXPECT_EQ(StatusLine(), "Line Ok!");
    EXPECT_EQ(stopRequest, 0);
}

TEST_F(LinkExchange, LineCheckWaitsFullTimeOnOrdinaryReply) {
    Faults().silent = true;
    stopRequest = 0;
    // A reply of kind 1 is decoded and sets replyFlag, but it does not end this wait: LineCheck
    // goes on to the time-out, returns 0 and raises stopRequest.
    ArriveWhileWaiting(Reply(0x00, 0xAA, 0x00, 0x01));
    const double start = Timer();
    EXPECT_EQ(LineCheck(), 0);
    EXPECT_GE(Timer() - start, 1.5);
    EXPECT_EQ(replyFlag, 1);
    EXPECT_EQ(StatusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(stopRequest, 1);
}

TEST_F(LinkExchange, LateReplyDoesNotConfuseTheNextExchange) {
    Faults().lateBy = 2.0;
    EXPECT_EQ(EchoCheck(connection.comPort), -1);
    // The echo gave up after 1.5 s and the reply is 2.0 s late, so it comes in about half a second
    // into this pump, with no exchange waiting.
    Pump(1.0);
    EXPECT_EQ(replyFlag, 1) << "the late reply still arrives";
    Faults().lateBy = 0.0;
    TakeSensorFrames();
    EXPECT_EQ(LineCheck(), 8);
}

TEST_F(LinkExchange, FortyBytesAtOnceDecodeTheFirstThirtySix) {
    auto bytes = Reply(0x00, 0xAA, 0x00, 0x08, 40);
    bytes[4] = 0x12;
    bytes[5] = 0x34;
    // The four spare bytes cannot begin a frame, so they are dropped and the queue ends empty,
    // unlike a tail that starts with 00 AA.
    std::fill(bytes.begin() + 36, bytes.end(), 0xEE);
    replyFlag = 0;
    lt::testing::InjectPortInput(connection.comPort, bytes);
    Pump(0.01);
    EXPECT_EQ(replyFlag, 8);
    EXPECT_EQ(replyWords[0], 0x1234);
    EXPECT_EQ(GetInQLen(connection.comPort), 0);
}

TEST_F(LinkExchange, ShortFrameNeverReachesTheDecoder) {
    replyFlag = 0;
    lt::testing::InjectPortInput(connection.comPort, Reply(0x00, 0xAA, 0x00, 0x08, 20));
    Pump(0.1);
    EXPECT_EQ(replyFlag, 0);
    // All 20 bytes stay queued, since the rest of the 36 could still follow.
    EXPECT_EQ(GetInQLen(connection.comPort), 20);
}

TEST_F(LinkExchange, RandomBytesNeverHang) {
    Faults().silent = true;
    std::vector<unsigned char> noise(500);
    // Each byte is the one before plus 37, modulo 256, so 00 is followed by 25 and the pair 00 AA
    // never occurs. The noise is the same on every run and holds no frame start, hence the
    // time-out below.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 37 + 11);
    lt::testing::InjectPortInput(connection.comPort, noise);
    Pump(0.05);
    EXPECT_EQ(EchoCheck(connection.comPort), -1);
}

TEST_F(LinkExchange, DimmingTreatsAnyValueAboveOneAsOne) {
    const std::pair<int, int> controls[] = {
        {panelMain, MAIN_BTNRun},  {panelMain, MAIN_BTNVideo}, {panelMain, MAIN_BTNData},
        {panelMain, MAIN_BTNSend}, {panelMain, MAIN_BTNGet},   {panelPara2, PARA2_ButtonTeach},
    };
    // The zeros between the other values make each dimming start from enabled controls, so a call
    // that did nothing would be noticed.
    for (uint16_t dim : {2, 0, 1, 0}) {
        SetLinkControlsDimmed(dim);
        for (auto [panel, control] : controls) {
            int dimmed = -1;
            GetCtrlAttribute(panel, control, ATTR_DIMMED, &dimmed);
            EXPECT_EQ(dimmed, dim > 0 ? 1 : 0) << "dim " << dim << " control " << control;
        }
    }
}

// Starts with panels and globals ready but the port still closed, so that each test opens it with
// the device it needs.
class PortOpening : public lt::testing::AppFixture {
  protected:
    void SetUp() override {
        // Set before the base SetUp runs, since that is where the flag has its effect.
        openPortInSetUp = false;
        AppFixture::SetUp();
        lt::testing::ResetSimulatedSensor();
        // A fatal failure here makes the test framework skip the test body, so no test runs on
        // missing panels.
        ASSERT_TRUE(LoadAllPanels());
        InitGlobals();
    }
};

TEST_F(PortOpening, MissingDeviceReportsOnBothStatusLines) {
    SetComDevice(connection.comPort, "/dev/does-not-exist-lt");
    const int result = OpenSensorPort(connection.comPort, connection.baudIndex);
    EXPECT_LT(result, 0);
    std::string line, box;
    GetCtrlVal(panelMain, MAIN_StatusLine, &line);
    GetCtrlVal(panelConnect, CONNECT_PopupStatusBox, &box);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the line may go on after the error text.
    EXPECT_EQ(line.rfind(ComErrorText(result), 0), 0u) << line;
    EXPECT_EQ(box, line);
}

TEST_F(PortOpening, SimulatedSensorOpensAtTheConfiguredRate) {
    SetComDevice(connection.comPort, kSimulatedDevice);
    connection.baudIndex = 4;
    EXPECT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0);
    EXPECT_EQ(statusText, "RS232-Init successful!");
    int shown = 0;
    GetCtrlVal(panelMain, MAIN_PortIndicator, &shown);
    EXPECT_EQ(shown, connection.comPort);
}

TEST_F(PortOpening, CloseDuringMeasuringLoopStopsIt) {
    SetComDevice(connection.comPort, kSimulatedDevice);
    ASSERT_EQ(OpenSensorPort(connection.comPort, connection.baudIndex), 0);
    stopRequest = 0;
    // Queued first, so the close event arrives from within the loop below, as it would during a
    // measurement.
    QTimer::singleShot(0, [] { CC_PANEL(panelMain, 0, EVENT_CLOSE); });
    // The five-second limit ends the loop if closing never sets stopRequest, and the check after
    // it then fails.
    const double start = Timer();
    while (!stopRequest && Timer() - start < 5.0) ProcessSystemEvents();
    EXPECT_EQ(stopRequest, 1);
    // A negative queue length is the error result for a port that is no longer open.
    EXPECT_LT(GetInQLen(connection.comPort), 0) << "port closed";
}

}  // namespace
