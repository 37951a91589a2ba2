#include "sensor/simulated_line.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "sensor/frame_assembler.h"
#include "sensor/sensor_config.h"
#include "sensor/sensor_model.h"
#include "sensor/uart.h"

namespace lt::sensor {

namespace {

constexpr int16_t kWrongKindForMeasurement = 77;  // an ordinary reply where 8/18 is due
constexpr uint8_t kExtraByte = 0xEE;

// A pause of this many byte times (at least 5 ms) between two bytes ends a partial frame.
double ResyncGap(long baud) {
    return std::max(20 * ByteTime(baud), 0.005);
}

}  // namespace

struct SimulatedLine::Impl {
    explicit Impl(const SensorConfig& config)
        : model(config), pcBaud(config.baud), baud(config.baud), assembler(ResyncGap(config.baud)) {
        // A sensor stored in RS-232 mode 1 or 3 sends from power-on.
        streaming = model.sendsOnItsOwn();
        if (streaming) nextOwn = ownPeriod();
    }

    // An unasked frame's first and last byte carry a mark, so that what has reached the
    // PC of such frames can be counted.
    enum Edge : uint8_t { kNoEdge = 0, kOwnFirst = 1, kOwnLast = 2 };
    struct Arrival {
        double time;
        uint8_t byte;
        uint8_t edges = kNoEdge;
    };

    SensorModel model;
    FaultSwitches faults;
    long pcBaud;
    long baud;             // the sensor's rate
    long pendingBaud = 0;  // rate after a command 190, from pendingAt on
    double pendingAt = 0.0;
    double upFreeAt = 0.0;    // the PC's transmitter is busy until then
    double downFreeAt = 0.0;  // the sensor's transmitter is busy until then
    FrameAssembler assembler;
    std::deque<Arrival> down;  // bytes on their way to the PC, in time order
    long answers = 0;          // answers the sensor has given or would have given
    bool streaming = false;    // sends recorder frames on its own
    double nextOwn = 0.0;
    long ownBegun = 0;      // unasked frames whose first byte has reached the PC
    long ownDelivered = 0;  // ... and whose last byte has

    long sensorBaudAt(double t) {
        if (pendingBaud != 0 && t >= pendingAt) {
            baud = pendingBaud;
            pendingBaud = 0;
            assembler.setResyncGap(ResyncGap(baud));
        }
        return baud;
    }

    bool muted() const {
        return faults.silent ||
               (faults.silentAfterFrames >= 0 && answers >= faults.silentAfterFrames);
    }

    // Puts bytes the sensor sends from `ready` on onto the line; returns when the last
    // one has left the sensor.
    double send(const std::vector<uint8_t>& bytes, double ready, bool own = false) {
        const double start = std::max(ready, downFreeAt);
        const long tx = sensorBaudAt(start);
        const size_t first = down.size();
        for (const ReceivedByte& b : Receive(bytes.data(), bytes.size(), tx, pcBaud)) {
            double t = start + b.offset;
            if (!down.empty()) t = std::max(t, down.back().time);
            down.push_back({t, b.value});
        }
        if (own && down.size() > first) {
            down[first].edges |= kOwnFirst;
            down.back().edges |= kOwnLast;
        }
        downFreeAt = start + bytes.size() * ByteTime(tx);
        return downFreeAt;
    }

    double ownPeriod() const {
        const SensorConfig& c = model.config();
        return model.rs232Mode() == 1 ? c.triggerPeriod : c.streamPeriod;
    }

    void emitOwn() {
        std::vector<uint8_t> frame = model.unsolicitedFrame(nextOwn);
        if (!muted()) {
            frame.insert(frame.end(), std::max(faults.extraBytes, 0), kExtraByte);
            send(frame, nextOwn + faults.lateBy, true);
        }
        nextOwn = std::max(nextOwn + ownPeriod(), downFreeAt);
    }

    void advanceOwn(double t) {
        while (streaming && nextOwn <= t) emitOwn();
    }

    void applyFaults(std::vector<uint8_t>& reply, uint16_t command) {
        const bool framed = reply.size() == static_cast<size_t>(kFrameSize) &&
                            command != kCmdFirmwareInfo && command != kCmdDataBlock;
        if (faults.wrongKind && framed) {
            const int16_t kind = command == kCmdMeasure || command == kCmdRecorderSample
                                     ? kWrongKindForMeasurement
                                     : static_cast<int16_t>(kCmdMeasure);
            reply[2] = static_cast<uint8_t>(static_cast<uint16_t>(kind) >> 8);
            reply[3] = static_cast<uint8_t>(kind & 0xFF);
        }
        reply.insert(reply.end(), std::max(faults.extraBytes, 0), kExtraByte);
    }

    // A sensor that keeps a written value otherwise than it was sent (its own limits).
    Frame changedWrite(Frame frame) const {
        const uint16_t command = static_cast<uint16_t>((frame[2] << 8) | frame[3]);
        const uint16_t block = static_cast<uint16_t>((frame[4] << 8) | frame[5]);
        const bool write = command == kCmdWriteRam || command == kCmdWriteEeprom;
        if (!write || block != 0 || faults.changeWord < 0 ||
            faults.changeWord >= static_cast<int>(std::tuple_size_v<Block>))
            return frame;
        const size_t at = 6 + 2 * static_cast<size_t>(faults.changeWord);
        const auto word = static_cast<uint16_t>(((frame[at] << 8) | frame[at + 1]) + 1);
        frame[at] = static_cast<uint8_t>(word >> 8);
        frame[at + 1] = static_cast<uint8_t>(word & 0xFF);
        return frame;
    }

    void handle(const Frame& received, double t) {
        advanceOwn(t);
        const Frame frame = changedWrite(received);
        std::vector<uint8_t> reply = model.handleFrame(frame, t);
        const uint16_t command = static_cast<uint16_t>((frame[2] << 8) | frame[3]);
        if (model.sendsOnItsOwn() != streaming) {
            streaming = !streaming;
            nextOwn = t + ownPeriod();
        }
        long newBaud = 0;
        const bool baudChange = model.takeBaudChange(newBaud);
        double replyEnd = t;
        if (!reply.empty()) {
            const bool mute = muted();
            ++answers;
            const bool dropped = faults.dropEvery > 0 && answers % faults.dropEvery == 0;
            if (!mute && !dropped) {
                applyFaults(reply, command);
                const double ready = t + model.config().processingDelay + faults.lateBy;
                replyEnd = send(reply, ready);
            }
        }
        if (baudChange) {
            pendingBaud = newBaud;
            pendingAt = replyEnd;
        }
    }
};

SimulatedLine::SimulatedLine() : SimulatedLine(SensorConfig::Standard()) {}

SimulatedLine::SimulatedLine(const SensorConfig& config) : impl_(std::make_unique<Impl>(config)) {}

SimulatedLine::~SimulatedLine() = default;

SensorModel& SimulatedLine::sensor() {
    return impl_->model;
}

FaultSwitches& SimulatedLine::faults() {
    return impl_->faults;
}

void SimulatedLine::setPcBaud(long baud) {
    if (baud > 0) impl_->pcBaud = baud;
}

long SimulatedLine::pcBaud() const {
    return impl_->pcBaud;
}

long SimulatedLine::sensorBaud() const {
    return impl_->pendingBaud != 0 ? impl_->pendingBaud : impl_->baud;
}

void SimulatedLine::pcWrite(const uint8_t* data, size_t count, double now) {
    Impl& d = *impl_;
    if (count == 0) return;
    const double start = std::max(now, d.upFreeAt);
    d.upFreeAt = start + count * ByteTime(d.pcBaud);
    const long rx = d.sensorBaudAt(start);
    for (const ReceivedByte& b : Receive(data, count, d.pcBaud, rx)) {
        const double t = start + b.offset;
        if (auto frame = d.assembler.push(b.value, t)) d.handle(*frame, t);
    }
}

std::vector<uint8_t> SimulatedLine::pcRead(double now) {
    Impl& d = *impl_;
    d.advanceOwn(now);
    d.sensorBaudAt(now);
    std::vector<uint8_t> out;
    while (!d.down.empty() && d.down.front().time <= now) {
        const Impl::Arrival& arrival = d.down.front();
        out.push_back(arrival.byte);
        if (arrival.edges & Impl::kOwnFirst) ++d.ownBegun;
        if (arrival.edges & Impl::kOwnLast) ++d.ownDelivered;
        d.down.pop_front();
    }
    return out;
}

double SimulatedLine::nextArrival(double now) {
    Impl& d = *impl_;
    d.advanceOwn(now);
    // A sensor that sends on its own always has a next frame; make it concrete.
    for (int i = 0; i < 4 && d.down.empty() && d.streaming; ++i) d.emitOwn();
    if (d.down.empty()) return std::numeric_limits<double>::infinity();
    return d.down.front().time;
}

double SimulatedLine::burstEnd(double now) {
    Impl& d = *impl_;
    const double first = nextArrival(now);
    if (d.down.empty()) return first;
    // Garbled bytes come at irregular intervals; two byte times of the slower end still
    // count as back to back.
    const double gap = 2.0 * ByteTime(std::min(d.pcBaud, d.baud)) + 1e-9;
    double last = d.down.front().time;
    for (const auto& a : d.down) {
        if (a.time - last > gap) break;
        last = a.time;
    }
    return last;
}

long SimulatedLine::unaskedFramesBegun() const {
    return impl_->ownBegun;
}

long SimulatedLine::unaskedFramesDelivered() const {
    return impl_->ownDelivered;
}

void SimulatedLine::flush() {
    impl_->down.clear();
    impl_->assembler.reset();
}

}  // namespace lt::sensor
