// The simulated sensor's line: byte timing, garbling when the two ends' rates differ,
// resynchronisation after noise and the fault switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "sensor/frame_codec.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/simulated_line.h"
#include "sensor/uart.h"

namespace {

using namespace lt::sensor;

// Runs the simulated line on a clock the tests supply: calls take a time in seconds, so long waits
// cost nothing and timings can be checked almost exactly. Bytes go in through pcWrite, the sensor
// model answers complete frames, and pcRead hands over what has arrived by the given time;
// Transact does both for one exchange. The two ends keep separate baud rates, and bytes are
// garbled when these differ too much. Fault switches on the line change which answers come back
// and in what shape.
constexpr double kLong = 10.0;  // far beyond any answer

// A byte takes ten bit times on the wire: a start bit, eight data bits and a stop bit. A 36-byte
// frame at 19200 baud therefore takes 18.75 ms.
double Bytes(int n, long baud) {
    return n * 10.0 / baud;
}

// The marker goes in as payload word 0 and comes back as word 1 of the reply, so a test can tell
// that its own payload was echoed.
Frame Echo(uint16_t marker = 0x1234) {
    Block payload{};
    payload[0] = marker;
    return MakeCommandFrame(kCmdEcho, 0, payload);
}

// Both delays are in seconds and add up between the end of the request and the start of the
// answer.
struct TimingCase {
    long baud;
    double processingDelay;
    double lateBy;
};

class LineTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(LineTiming, AnswerTakesTheLineTimeOfBothFrames) {
    const TimingCase c = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.baud = c.baud;
    config.processingDelay = c.processingDelay;
    SimulatedLine line(config);
    line.setPcBaud(c.baud);
    line.faults().lateBy = c.lateBy;

    const double start = 1.0;
    const Exchange ex = Transact(line, Echo(), start, start + kLong);
    ASSERT_EQ(ex.bytes.size(), 36u);
    // The answer can start only once the whole request is in and both delays have passed. A byte
    // counts as arrived when its last bit is through, so the first one comes a full byte time
    // later.
    const double frameIn = start + Bytes(36, c.baud) + c.processingDelay + c.lateBy;
    EXPECT_NEAR(ex.firstByte, frameIn + Bytes(1, c.baud), 1e-9);
    EXPECT_NEAR(ex.lastByte, frameIn + Bytes(36, c.baud), 1e-9);
    EXPECT_EQ(ReplyWord(ex.bytes, 1), 0x1234);
}

INSTANTIATE_TEST_SUITE_P(Rates, LineTiming,
                         ::testing::Values(TimingCase{9600, 0, 0}, TimingCase{19200, 0, 0},
                                           TimingCase{115200, 0, 0}, TimingCase{19200, 0.002, 0},
                                           TimingCase{57600, 0, 0.8}));

TEST(SimulatedLine, NothingArrivesBeforeItsTimeAndBytesComeInOrder) {
    SimulatedLine line;
    line.pcWrite(Echo().data(), 36, 0.0);
    // The arrival time is asked for first, so the reads can be placed just before it and exactly
    // on it.
    const double first = line.nextArrival(0.0);
    EXPECT_TRUE(line.pcRead(first - 1e-6).empty());
    EXPECT_EQ(line.pcRead(first).size(), 1u);
    // Half-way through the answer, half of it has arrived.
    EXPECT_EQ(line.pcRead(first + Bytes(17, 19200) + 1e-9).size(), 17u);
    // The first byte has already arrived at this point, so the end of the burst is 35 byte times
    // away, not 36.
    EXPECT_NEAR(line.burstEnd(first), first + Bytes(35, 19200), 1e-9);
    // Reading removes bytes: 1 and 17 were taken before, which leaves 18 of the 36.
    EXPECT_EQ(line.pcRead(kLong).size(), 18u);
    // With nothing left on its way, the next arrival is infinitely far off.
    EXPECT_TRUE(std::isinf(line.nextArrival(kLong)));
}

TEST(SimulatedLine, FramesWrittenBackToBackQueueOnTheWire) {
    SimulatedLine line;
    const Frame f = Echo();
    line.pcWrite(f.data(), 36, 0.0);
    line.pcWrite(f.data(), 36, 0.0);  // leaves the PC only after the first
    const auto& frames = line.sensor().receivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0].time, Bytes(36, 19200), 1e-9);
    // Both frames were written at time 0, yet the second is complete only after 72 byte times,
    // because the line carries one byte after another.
    EXPECT_NEAR(frames[1].time, Bytes(72, 19200), 1e-9);
    EXPECT_EQ(line.pcRead(kLong).size(), 72u);
}

TEST(SimulatedLine, FlushForgetsAnswersInFlight) {
    SimulatedLine line;
    line.pcWrite(Echo().data(), 36, 0.0);
    // The answer is still on its way here. Had it stayed queued, the exchange below would read it
    // along with its own.
    line.flush();
    EXPECT_TRUE(line.pcRead(kLong).empty());
    EXPECT_EQ(Transact(line, Echo(), kLong, 2 * kLong).bytes.size(), 36u);
}

TEST(Uart, MatchingRatesReadEveryByte) {
    const uint8_t data[] = {0x00, 0x55, 0xA5, 0xFF};
    // One percent off, 19392 against 19200 baud, still counts as a match; a factor of two does
    // not.
    EXPECT_TRUE(RatesMatch(19200, 19200 * 101 / 100));
    EXPECT_FALSE(RatesMatch(19200, 38400));
    const auto got = Receive(data, 4, 19200, 19200 * 101 / 100);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i].value, data[i]);
}

// Rates that differ garble the bytes: the receiver reads something, but not the frame.
class RateMismatch : public ::testing::TestWithParam<std::pair<long, long>> {};

TEST_P(RateMismatch, GarblesTheBytes) {
    // In this test the pair is the rate of the sender and of the receiver; in the next one it is
    // the rate of the PC and of the sensor.
    const auto [tx, rx] = GetParam();
    const Frame f = Echo(0xBEEF);
    const auto got = Receive(f.data(), f.size(), tx, rx);
    std::vector<uint8_t> values;
    for (const auto& b : got) values.push_back(b.value);
    EXPECT_NE(values, std::vector<uint8_t>(f.begin(), f.end()));
    // A wrong rate must give wrong bytes, not silence, so an empty result fails as well.
    EXPECT_FALSE(got.empty());
}

TEST_P(RateMismatch, SensorDoesNotAnswerAFrameSentAtTheWrongRate) {
    const auto [pc, sensor] = GetParam();
    SensorConfig config = SensorConfig::Standard();
    config.baud = sensor;
    SimulatedLine line(config);
    line.setPcBaud(pc);
    EXPECT_TRUE(Transact(line, Echo(), 0.0, kLong).bytes.empty());
    // Once the PC uses the sensor's rate the line works.
    line.setPcBaud(sensor);
    EXPECT_EQ(Transact(line, Echo(), kLong, 2 * kLong).bytes.size(), 36u);
}

// The pairs cover a sender that is too slow and one that is too fast, by a factor of two and of
// six or more apart from the 9600 pair.
INSTANTIATE_TEST_SUITE_P(Pairs, RateMismatch,
                         ::testing::Values(std::pair<long, long>{9600, 19200},
                                           std::pair<long, long>{19200, 9600},
                                           std::pair<long, long>{38400, 19200},
                                           std::pair<long, long>{115200, 19200},
                                           std::pair<long, long>{19200, 115200}));

TEST(SimulatedLine, BaudChangeAnswersAtTheOldRateThenSwitches) {
    SimulatedLine line;
    // Index 4 stands for 115200 baud, as the check of the sensor's rate below shows. The sensor
    // also keeps the index in word 2 of its second RAM block.
    const Exchange ex = Transact(line, MakeCommandFrame(kCmdChangeBaud, 4), 0.0, kLong);
    ASSERT_EQ(ex.bytes.size(), 36u);
    EXPECT_EQ(ReplyKind(ex.bytes), kCmdChangeBaud);
    // Request and answer together take 72 byte times at 19200, so the switch comes only after the
    // answer has been sent.
    EXPECT_NEAR(ex.lastByte, Bytes(72, 19200), 1e-9);
    EXPECT_EQ(line.sensorBaud(), 115200);
    EXPECT_EQ(line.sensor().ram(1)[2], 4);

    // The PC still at 19200: no answer. Reopened at 115200: answers at the new speed.
    EXPECT_TRUE(Transact(line, Echo(), kLong, 2 * kLong).bytes.empty());
    line.setPcBaud(115200);
    const Exchange fast = Transact(line, Echo(), 2 * kLong, 3 * kLong);
    ASSERT_EQ(fast.bytes.size(), 36u);
    EXPECT_NEAR(fast.lastByte - 2 * kLong, Bytes(72, 115200), 1e-9);
}

TEST(SimulatedLine, FramesTheSensorSendsOnItsOwnAreGarbledAtTheWrongRate) {
    SimulatedLine line;
    // The write command replaces the whole block, so it starts from the sensor's current contents
    // and changes just the mode word.
    Block para1 = line.sensor().ram(1);
    para1[1] = 3;  // RS-232 mode 3: the sensor sends recorder frames on its own
    const Frame f = MakeCommandFrame(kCmdWriteRam, 1, para1);
    line.pcWrite(f.data(), f.size(), 0.0);
    line.setPcBaud(38400);  // before the first frame of its own is on the wire
    std::vector<uint8_t> got = line.pcRead(2.0);
    // More than two frames' worth of bytes proves that the sensor went on sending after its
    // answer; otherwise the search below would pass without testing anything.
    ASSERT_GT(got.size(), 36u * 2);
    EXPECT_EQ(ReplyKind(got), kCmdWriteRam);  // the answer left before the switch
    // The first four bytes of such a frame when it is read correctly. The search skips the 36
    // bytes of the answer, and finding the pattern later would mean a frame got through ungarbled.
    const std::vector<uint8_t> own = {0x00, 0xAA, 0x00, kKindRecorderUnsolicited};
    EXPECT_EQ(std::search(got.begin() + 36, got.end(), own.begin(), own.end()), got.end());
}

TEST(SimulatedLine, FindsTheNextFrameAfterNoise) {
    SimulatedLine line;
    std::vector<uint8_t> noise = {0x55, 0xAA, 0x00, 0x00, 0x13, 0x00};
    const Frame f = Echo();
    noise.insert(noise.end(), f.begin(), f.end());
    // Noise and frame go out in one write without a pause, so the sensor has to find the start of
    // the frame from the bytes alone, six bytes in.
    line.pcWrite(noise.data(), noise.size(), 0.0);
    const std::vector<uint8_t> got = line.pcRead(kLong);
    ASSERT_EQ(got.size(), 36u);
    EXPECT_EQ(ReplyKind(got), kCmdEcho);
}

TEST(SimulatedLine, PauseDropsAPartialFrame) {
    SimulatedLine line;
    const Frame f = Echo();
    line.pcWrite(f.data(), 20, 0.0);  // the rest never comes
    // The 20 bytes are through after about 10 ms, and the new frame starts at 1 s. Without
    // dropping them, the first 16 bytes of the new frame would be taken as the missing rest.
    EXPECT_TRUE(Transact(line, f, 1.0, kLong).bytes.size() == 36u);
    EXPECT_EQ(line.sensor().receivedFrames().size(), 1u);
}

TEST(SimulatedLine, SurvivesRandomBytes) {
    SimulatedLine line;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> junk(20000);
    for (auto& b : junk) b = static_cast<uint8_t>(rng());
    double t = 0.0;
    // Pieces of 97 bytes do not line up with 36-byte frames, and the last one is only 18 bytes
    // long. A piece needs about 50 ms at 19200 baud but one is written every 10 ms, so they queue
    // up on the line.
    for (size_t i = 0; i < junk.size(); i += 97, t += 0.01) {
        line.pcWrite(junk.data() + i, std::min<size_t>(97, junk.size() - i), t);
        line.pcRead(t);
    }
    line.pcRead(1e6);
    // Random bytes could happen to form a baud change, so the PC takes over whatever rate the
    // sensor has now before the final echo.
    line.setPcBaud(line.sensorBaud());
    EXPECT_EQ(Transact(line, Echo(), 2e6, 2e6 + kLong).bytes.size(), 36u);
}

// Fault switches, each against a run of echo frames: which frames are answered and how.
struct FaultCase {
    const char* name;
    FaultSwitches faults;
    // The length of this list also sets how many frames are sent.
    std::vector<bool> answered;  // per frame of the run
    // Size and kind are checked only for answered frames, so a case without any answer leaves them
    // at 0.
    size_t answerSize;
    int16_t kind;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, ShapeTheAnswers) {
    const FaultCase c = GetParam();
    SimulatedLine line;
    line.faults() = c.faults;
    for (size_t i = 0; i < c.answered.size(); ++i) {
        // Each frame gets its own 10 s slot and waits 5 s at most, so a late answer cannot be
        // counted for the next frame.
        const double t = i * kLong;
        const Exchange ex = Transact(line, Echo(), t, t + kLong / 2);
        SCOPED_TRACE(i);
        if (!c.answered[i]) {
            EXPECT_TRUE(ex.bytes.empty());
            continue;
        }
        ASSERT_EQ(ex.bytes.size(), c.answerSize);
        EXPECT_EQ(ReplyKind(ex.bytes), c.kind);
    }
}

// Starts from the default switches and lets set change what the case needs. The lambdas capture
// nothing, so they convert to a plain function pointer.
FaultSwitches With(void (*set)(FaultSwitches&)) {
    FaultSwitches f;
    set(f);
    return f;
}

// dropEvery 3 loses the third and sixth frame, silentAfterFrames 2 still answers the first two,
// and 4 extra bytes turn 36 into 40. The case name becomes part of the test name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Switches, Faults,
    ::testing::Values(
        FaultCase{"none", {}, {true, true, true}, 36, kCmdEcho},
        FaultCase{"silent", With([](FaultSwitches& f) { f.silent = true; }), {false, false}, 0, 0},
        FaultCase{"silentAfter2",
                  With([](FaultSwitches& f) { f.silentAfterFrames = 2; }),
                  {true, true, false, false},
                  36,
                  kCmdEcho},
        FaultCase{"dropEvery3",
                  With([](FaultSwitches& f) { f.dropEvery = 3; }),
                  {true, true, false, true, true, false},
                  36,
                  kCmdEcho},
        FaultCase{"extraBytes",
                  With([](FaultSwitches& f) { f.extraBytes = 4; }),
                  {true, true},
                  40,
                  kCmdEcho},
        FaultCase{"wrongKind",
                  With([](FaultSwitches& f) { f.wrongKind = true; }),
                  {true},
                  36,
                  kCmdMeasure}),
    [](const auto& info) { return std::string(info.param.name); });

// An echo with this switch is answered as a measurement, which would be the right kind here. A
// measurement request must therefore get a kind that is none of the three measuring ones.
TEST(Faults, WrongKindAnswersAMeasurementRequestWithAnOrdinaryReply) {
    SimulatedLine line;
    line.faults().wrongKind = true;
    const Exchange ex = Transact(line, MakeCommandFrame(kCmdMeasure, 0), 0.0, kLong);
    ASSERT_EQ(ex.bytes.size(), 36u);
    const int16_t kind = ReplyKind(ex.bytes);
    EXPECT_NE(kind, kCmdMeasure);
    EXPECT_NE(kind, kCmdRecorderSample);
    EXPECT_NE(kind, kKindRecorderUnsolicited);
}

TEST(Faults, ExtraBytesFollowARawBlock) {
    SimulatedLine line;
    line.faults().extraBytes = 2;
    Block payload{};
    const Exchange ex = Transact(line, MakeCommandFrame(kCmdDataBlock, 0, payload), 0.0, kLong);
    // The raw block is 128 bytes long, not a 36-byte frame, and the 2 extra bytes bring it to 130.
    EXPECT_EQ(ex.bytes.size(), 130u);
}

}  // namespace
