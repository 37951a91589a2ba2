/*
 * Plays the sensor's side of the line: handleFrame takes a complete command frame and returns the
 * answer bytes, or none. Measurements are computed from the time passed in: objectAt places a
 * moving object, evaluate turns it into edges and values under the RAM parameters, and measure
 * adds the scan counter and the extremes. The reply builders then pack the results into bytes. RAM
 * steers the behaviour, while the EEPROM blocks are copied to it at construction. A baud change is
 * merely noted, for the caller to collect through takeBaudChange.
 */
#include "sensor/sensor_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lt::sensor {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTriggerScanInterval = 0.004;  // seconds between trigger-buffer entries

uint16_t WordAt(const Frame& f, int offset) {
    return static_cast<uint16_t>((f[offset] << 8) | f[offset + 1]);
}

void PutWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w >> 8));
    out.push_back(static_cast<uint8_t>(w & 0xFF));
}

Block PayloadOf(const Frame& f) {
    Block b{};
    for (int i = 0; i < 15; ++i) b[i] = WordAt(f, 6 + 2 * i);
    return b;
}

// Rounds to the nearest position and keeps it within 1 to range, so 0.3 becomes 1.
uint16_t ClampPosition(double p, uint16_t range) {
    return static_cast<uint16_t>(std::clamp(std::lround(p), 1L, static_cast<long>(range)));
}

// A small repeatable ripple so that profiles do not look synthetic-flat.
double Ripple(int i, uint16_t scan) {
    // Unsigned arithmetic wraps by definition, so the same index and scan give the same ripple
    // everywhere. The result lies between -0.5 and 0.499.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ (static_cast<uint32_t>(scan) * 40503u);
    h ^= h >> 13;
    return static_cast<double>(h % 1000) / 1000.0 - 0.5;
}

double Smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Rises from 0 to 1 with flat ends and passes 0.5 at x = 0.5.
    return x * x * (3.0 - 2.0 * x);
}

}  // namespace

long BaudOfIndex(int index) {
    static const long rates[] = {9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index < 5 ? rates[index] : 19200;
}

SensorModel::SensorModel(const SensorConfig& config) : config_(config) {
    // A zero range would put ClampPosition's upper bound below its lower one, which std::clamp
    // does not allow.
    if (config_.positionRange == 0) config_.positionRange = 1024;
    eeprom_ = {config_.para0, config_.para1};
    ram_ = eeprom_;
    xflash_.fill(0xFFFF);
}

int SensorModel::rs232Mode() const {
    // Read from RAM each time, so a RAM write of PARA1 changes the mode at once, while an EEPROM
    // write does not.
    return ram_[1][1];
}

bool SensorModel::sendsOnItsOwn() const {
    const int mode = rs232Mode();
    return mode == 1 || mode == 3;
}

// Hands a requested rate over once; 0 means that none is pending, and `baud` is then left alone.
bool SensorModel::takeBaudChange(long& baud) {
    if (pendingBaud_ == 0) return false;
    baud = pendingBaud_;
    pendingBaud_ = 0;
    return true;
}

uint16_t SensorModel::fullScale() const {
    return config_.videoRangeCode == 1024 ? 1024 : 256;
}

// Decides between the two profile shapes in videoProfile; evaluate does not depend on it. The
// limits 10000 and 20000 are themselves excluded.
bool SensorModel::isPeakSensor() const {
    const uint16_t code = config_.modelCode;
    return (code > 10000 && code < 20000) || code == 30070 || code == 30085 || code == 30095;
}

// The centre swings between 0.2 and 0.8 of the range and the width between 0.1 and 0.2, so both
// edges stay on the line. The width's period is 2.7 times longer, which varies the picture from
// one crossing to the next. At t = 0 with range 4096 the centre is 2048 and the width 614.4,
// giving edges at 1740.8 and 2355.2.
SensorModel::Edges SensorModel::objectAt(double t) const {
    const double range = config_.positionRange;
    const double cycles = config_.motionPeriod > 0.0 ? t / config_.motionPeriod : 0.0;
    const double centre = range * (0.5 + 0.3 * std::sin(kTwoPi * cycles));
    const double width = range * (0.15 + 0.05 * std::sin(kTwoPi * cycles / 2.7));
    return {centre - width / 2.0, centre + width / 2.0};
}

Measurement SensorModel::evaluate(double t) const {
    const Block& p0 = ram_[0];
    const uint16_t range = config_.positionRange;
    uint16_t begin = p0[4];
    uint16_t end = p0[5];
    // A limit outside 1 to range falls back to its end of the line. A begin above the end is kept
    // and finds no edges.
    if (begin < 1 || begin > range) begin = 1;
    if (end < 1 || end > range) end = range;

    const Edges obj = objectAt(t);
    Measurement m;
    std::vector<uint16_t> found;
    // Left goes before right, so two found edges are in ascending order and their difference
    // cannot go negative. If just the right edge lies in the window, it is reported as leftEdge.
    for (double e : {obj.left, obj.right}) {
        if (e >= begin && e <= end) found.push_back(ClampPosition(e, range));
    }
    m.edgeCount = static_cast<uint16_t>(found.size());
    if (!found.empty()) m.leftEdge = found[0];
    if (found.size() > 1) m.rightEdge = found[1];
    if (found.size() == 1) {
        // Which side of the single edge the object lies on: positions of the object in
        // the window left (A) and right (B) of the edge.
        const double lo = std::max<double>(obj.left, begin);
        const double hi = std::min<double>(obj.right, end);
        const double edge = found[0];
        // With edges 1740.8 and 2355.2 and a window from 2000 to 4096, the single edge is 2355: A
        // is 2355 - 2000 = 355, and B is 0.2, cut to 0.
        m.sideSelectA = static_cast<uint16_t>(std::max(0.0, std::min(hi, edge) - lo));
        m.sideSelectB = static_cast<uint16_t>(std::max(0.0, hi - std::max(lo, edge)));
    }

    // Without an edge the value is 0 whatever the mode; -1 cannot clash with a stored mode, which
    // is unsigned. For edges 1741 and 2355, mode 0 gives 1741, mode 1 gives 2355, mode 2 gives the
    // width 614, and other modes give the middle, 2048. With one edge, mode 2 gives 0 and the rest
    // give that edge.
    switch (found.size() == 0 ? -1 : p0[3]) {
        case -1:
            m.value = 0;
            break;
        case 0:
            m.value = m.leftEdge;
            break;
        case 1:
            m.value = found.size() > 1 ? m.rightEdge : m.leftEdge;
            break;
        case 2:
            m.value = found.size() > 1 ? static_cast<uint16_t>(m.rightEdge - m.leftEdge) : 0;
            break;
        default:
            m.value = found.size() > 1 ? static_cast<uint16_t>((m.leftEdge + m.rightEdge) / 2)
                                       : m.leftEdge;
            break;
    }

    const Block& p1 = ram_[1];
    const uint32_t slope = p1[11] | (static_cast<uint32_t>(p1[12]) << 16);
    const auto offset = static_cast<int32_t>(p1[13] | (static_cast<uint32_t>(p1[14]) << 16));
    // The product is formed in 64 bits because a large slope would overflow 32. With slope 5000
    // and offset 70000, value 2048 gives 70000 + 10000 = 80000. A negative result goes out as its
    // two's-complement bits.
    const int64_t um = offset + static_cast<int64_t>(m.value) * slope / 1024;
    m.calibrated = static_cast<uint32_t>(um);

    // When word 1 is 1 the power drifts between 350 and 650; otherwise it is the setting in word
    // 0, limited to 1000.
    m.lightPower = p0[1] == 1 ? static_cast<uint16_t>(500 + 150 * std::sin(kTwoPi * t / 7.0))
                              : std::min<uint16_t>(p0[0], 1000);
    return m;
}

// Unlike evaluate, this changes state, so it should run once per scan. The first call seeds both
// extremes with its own value. A scan without edges counts as value 0 and pulls the minimum down
// to 0.
Measurement SensorModel::measure(double now) {
    Measurement m = evaluate(now);
    ++scanCounter_;
    if (!maxMinValid_) {
        maxValue_ = minValue_ = m.value;
        maxMinValid_ = true;
    }
    maxValue_ = std::max(maxValue_, m.value);
    minValue_ = std::min(minValue_, m.value);
    return m;
}

std::array<uint16_t, kProfileSamples> SensorModel::videoProfile(double now) const {
    std::array<uint16_t, kProfileSamples> out{};
    const double range = config_.positionRange;
    const double fs = fullScale();
    const Edges obj = objectAt(now);
    // Uses evaluate, not measure, so that fetching a profile leaves the scan counter and the
    // extremes alone.
    const double power = evaluate(now).lightPower / 1000.0;
    // The shadow's flanks are 1.2 % of the range wide, about 49 positions of 4096, and are centred
    // on the edges, where the level is halfway between bright and dark.
    const double ramp = range * 0.012;
    for (int i = 0; i < kProfileSamples; ++i) {
        const double x = (i + 0.5) * range / kProfileSamples;
        double level;
        if (isPeakSensor()) {
            // Reflections: a peak at either surface over a dark background.
            const double sigma = range * 0.01;
            auto peak = [&](double c) { return std::exp(-0.5 * std::pow((x - c) / sigma, 2)); };
            level = 0.05 + 0.85 * std::max(peak(obj.left), peak(obj.right));
        } else {
            // The object shadows the laser line: bright outside, dark inside.
            const double inside =
                Smoothstep((x - obj.left) / ramp + 0.5) * Smoothstep((obj.right - x) / ramp + 0.5);
            level = (0.45 + 0.4 * power) * (1.0 - inside) + 0.06 * inside;
        }
        level += 0.01 * Ripple(i, scanCounter_);
        // The top value is fs - 1, so 1023 or 255.
        out[i] = static_cast<uint16_t>(std::clamp(level * fs, 0.0, fs - 1.0));
    }
    return out;
}

std::array<uint16_t, kProfileSamples> SensorModel::triggerBuffer(double now) const {
    std::array<uint16_t, kProfileSamples> out{};
    for (int k = 0; k < kProfileSamples; ++k) {
        // No history is stored: past scans are recomputed, oldest first, with the last entry at
        // `now`. They use the present RAM parameters, so a new window or mode changes the whole
        // buffer.
        out[k] = evaluate(now - (kProfileSamples - 1 - k) * kTriggerScanInterval).value;
    }
    return out;
}

// Two start bytes, the kind, `first` and 15 words make 36 bytes. Words from `count` on are sent as
// 0 and never read, so `words` may be null when `count` is 0.
std::vector<uint8_t> SensorModel::reply(int16_t kind, uint16_t first, const uint16_t* words,
                                        int count) const {
    std::vector<uint8_t> out;
    out.reserve(kFrameSize);
    out.push_back(0x00);
    out.push_back(0xAA);
    PutWord(out, static_cast<uint16_t>(kind));
    PutWord(out, first);
    for (int i = 0; i < 15; ++i) PutWord(out, i < count ? words[i] : 0);
    return out;
}

std::vector<uint8_t> SensorModel::measurementReply(double now) {
    // Must come before the words are gathered, because it updates the extremes and the scan
    // counter sent among them.
    const Measurement m = measure(now);
    const uint16_t words[15] = {m.rightEdge,
                                m.value,
                                static_cast<uint16_t>(m.calibrated & 0xFFFF),
                                static_cast<uint16_t>(m.calibrated >> 16),
                                ram_[0][6],
                                config_.sensorTolerance,
                                m.edgeCount,
                                m.sideSelectA,
                                m.sideSelectB,
                                m.lightPower,
                                maxValue_,
                                minValue_,
                                scanCounter_,
                                0,
                                0};
    return reply(kCmdMeasure, m.leftEdge, words, 15);
}

std::vector<uint8_t> SensorModel::recorderReply(int16_t kind, double now) {
    const Measurement m = measure(now);
    // With the value sent first, this is the order DecodeRecorderSample reads: value, left, right,
    // calibrated low word, high word, edge count.
    const uint16_t words[5] = {m.leftEdge, m.rightEdge,
                               static_cast<uint16_t>(m.calibrated & 0xFFFF),
                               static_cast<uint16_t>(m.calibrated >> 16), m.edgeCount};
    return reply(kind, m.value, words, 5);
}

std::vector<uint8_t> SensorModel::unsolicitedFrame(double now) {
    return recorderReply(kKindRecorderUnsolicited, now);
}

std::vector<uint8_t> SensorModel::hardwareInfoReply() const {
    const SensorConfig& c = config_;
    const uint16_t words[11] = {c.infoWord1,
                                c.infoWord2,
                                c.infoWord3,
                                c.positionRange,
                                c.xflashRange,
                                c.infoWord6,
                                c.infoWord7,
                                c.firmwareVersion,
                                c.modelCode,
                                c.videoRangeCode,
                                0};
    return reply(kCmdHardwareInfo, c.sensorFamily, words, 11);
}

std::vector<uint8_t> SensorModel::firmwareTextReply() const {
    std::vector<uint8_t> out(config_.firmwareText.begin(), config_.firmwareText.end());
    // The text goes out bare, without start bytes or kind. Short texts are padded with zeros;
    // longer ones are not cut.
    if (out.size() < static_cast<size_t>(kFirmwareTextBytes)) out.resize(kFirmwareTextBytes, 0);
    return out;
}

std::vector<uint8_t> SensorModel::dataBlockReply(uint16_t offset, uint16_t source,
                                                 double now) const {
    // The samples are rebuilt for each block at its own time, so blocks fetched one after another
    // can show the object at different places. A source other than 0 or 1 yields zeros.
    std::array<uint16_t, kProfileSamples> samples{};
    if (source == 0) samples = videoProfile(now);
    if (source == 1) samples = triggerBuffer(now);
    std::vector<uint8_t> out;
    out.reserve(128);
    for (int i = 0; i < 64; ++i) {
        // Added as int, so a large offset runs past the end and reads as 0 instead of wrapping to
        // the start.
        const int k = offset + i;
        PutWord(out, k < kProfileSamples ? samples[k] : 0);
    }
    return out;
}

std::vector<uint8_t> SensorModel::handleFrame(const Frame& frame, double now) {
    // Logged before the command is looked at, so unanswered frames are recorded too.
    received_.push_back({frame, now});
    const uint16_t command = WordAt(frame, 2);
    const uint16_t arg = WordAt(frame, 4);
    const Block payload = PayloadOf(frame);

    switch (command) {
        case kCmdWriteRam:
        case kCmdWriteEeprom: {
            // Just two blocks exist; another number gets no answer, which the PC sees as silence.
            if (arg > 1) return {};
            Block& target = command == kCmdWriteRam ? ram_[arg] : eeprom_[arg];
            target = payload;
            // Answers with the block as stored. An EEPROM write leaves the RAM copy, and so the
            // running behaviour, unchanged.
            return reply(static_cast<int16_t>(command), arg, target.data(), 15);
        }
        case kCmdReadRam:
        case kCmdReadEeprom: {
            if (arg > 1) return {};
            const Block& source = command == kCmdReadRam ? ram_[arg] : eeprom_[arg];
            return reply(static_cast<int16_t>(command), arg, source.data(), 15);
        }
        case kCmdEcho:
            return reply(kCmdEcho, arg, payload.data(), 15);
        case kCmdTeach: {
            // The PC sends its PARA0 with the teach; the set-point becomes what the
            // sensor measures now (kept when nothing is found).
            ram_[0] = payload;
            // Measured after the payload is in RAM, so the taught value follows the new window and
            // mode.
            const Measurement m = measure(now);
            if (m.edgeCount > 0) ram_[0][6] = m.value;
            ++teachCount_;
            return reply(kCmdTeach, 0, ram_[0].data(), 15);
        }
        case kCmdFirmwareInfo:
            return firmwareTextReply();
        case kCmdMeasure:
            return measurementReply(now);
        case kCmdDataBlock:
            return dataBlockReply(arg, payload[0], now);
        case kCmdHardwareInfo:
            return hardwareInfoReply();
        case kCmdResetMaxMin: {
            // Evaluate keeps the reset from counting as a scan; both extremes restart at the
            // present value.
            const Measurement m = evaluate(now);
            maxValue_ = minValue_ = m.value;
            maxMinValid_ = true;
            ++maxMinResets_;
            const uint16_t words[2] = {maxValue_, minValue_};
            return reply(kCmdResetMaxMin, 0, words, 2);
        }
        case kCmdRecorderSample:
            return recorderReply(kCmdRecorderSample, now);
        case kCmdClearXFlash:
            xflash_.fill(0xFFFF);
            ++xflashClears_;
            return reply(kCmdClearXFlash, 0, payload.data(), 15);
        case kCmdWriteXFlash: {
            // Payload word 0 is the page, words 1-8 the table words at `arg` in it.
            const uint16_t page = payload[0];
            uint16_t words[10] = {arg, page};
            const bool valid =
                page >= kXFlashFirstPage && page < kXFlashFirstPage + kXFlashPages && arg <= 248;
            for (int k = 0; k < 8; ++k) {
                if (valid) xflash_[(page - kXFlashFirstPage) * 256 + arg + k] = payload[1 + k];
                words[2 + k] = payload[1 + k];
            }
            if (valid) ++xflashWrites_;
            return reply(kCmdWriteXFlash, arg, words, 10);
        }
        case kCmdChangeBaud:
            // Answered at the old rate; the switch follows once the answer is out.
            pendingBaud_ = BaudOfIndex(arg);
            if (arg <= 4) ram_[1][2] = arg;
            return reply(kCmdChangeBaud, arg, nullptr, 0);
        default:
            return {};  // the dummy frame and unknown commands go unanswered
    }
}

}  // namespace lt::sensor
