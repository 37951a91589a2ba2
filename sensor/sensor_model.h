// The protocol logic of one LT sensor: it takes a complete 36-byte command frame and
// returns the bytes it answers with. Timing and the line are SimulatedLine's business;
// `now` (seconds) only drives the moving object and the frames sent on its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sensor/sensor_config.h"

namespace lt::sensor {

inline constexpr int kFrameSize = 36;
inline constexpr int kProfileSamples = 256;
inline constexpr int kXFlashFirstPage = 2;
inline constexpr int kXFlashPages = 8;  // pages 2 to 9
inline constexpr int kXFlashWords = kXFlashPages * 256;

using Frame = std::array<uint8_t, kFrameSize>;

// Command codes the sensor knows.
enum Command : uint16_t {
    kCmdDummy = 0,
    kCmdWriteRam = 1,
    kCmdReadRam = 2,
    kCmdWriteEeprom = 3,
    kCmdReadEeprom = 4,
    kCmdEcho = 5,
    kCmdTeach = 6,
    kCmdFirmwareInfo = 7,
    kCmdMeasure = 8,
    kCmdDataBlock = 9,
    kCmdHardwareInfo = 10,
    kCmdResetMaxMin = 11,
    kCmdRecorderSample = 18,
    kCmdClearXFlash = 101,
    kCmdWriteXFlash = 102,
    kCmdChangeBaud = 190,
};

// Reply kind of a recorder frame the sensor sends on its own (answers carry 18).
inline constexpr int16_t kKindRecorderUnsolicited = 19;
inline constexpr int kFirmwareTextBytes = 72;

// One evaluation of the CCD line.
struct Measurement {
    uint16_t leftEdge = 0;
    uint16_t rightEdge = 0;
    uint16_t value = 0;
    uint32_t calibrated = 0;
    uint16_t edgeCount = 0;
    uint16_t sideSelectA = 0;
    uint16_t sideSelectB = 0;
    uint16_t lightPower = 0;
};

struct ReceivedFrame {
    Frame bytes{};
    double time = 0.0;  // when its last byte arrived
};

// Baud rate of a baud index of command 190 (19200 for an unknown index).
long BaudOfIndex(int index);

class SensorModel {
  public:
    explicit SensorModel(const SensorConfig& config);

    // Handles one complete command frame that arrived at `now`; returns the answer
    // (empty when the sensor does not answer). Every frame is logged.
    std::vector<uint8_t> handleFrame(const Frame& frame, double now);
    // The recorder frame the sensor sends on its own at `now` (RS-232 modes 1 and 3).
    std::vector<uint8_t> unsolicitedFrame(double now);
    // RS-232 mode of PARA1 in RAM; 1 and 3 make the sensor send on its own.
    int rs232Mode() const;
    bool sendsOnItsOwn() const;
    // Set by command 190: the rate to switch to once its answer is out. Cleared by take.
    bool takeBaudChange(long& baud);

    // State, for tests and tools.
    const SensorConfig& config() const { return config_; }
    const Block& ram(int block) const { return ram_[block & 1]; }
    const Block& eeprom(int block) const { return eeprom_[block & 1]; }
    Block& ram(int block) { return ram_[block & 1]; }
    Block& eeprom(int block) { return eeprom_[block & 1]; }
    const std::vector<ReceivedFrame>& receivedFrames() const { return received_; }
    void clearReceivedFrames() { received_.clear(); }
    // The X-FLASH pages 2 to 9, 256 words each (0xFFFF after a clear).
    const std::array<uint16_t, kXFlashWords>& xflash() const { return xflash_; }
    int xflashClears() const { return xflashClears_; }
    int xflashWrites() const { return xflashWrites_; }
    int teachCount() const { return teachCount_; }
    int maxMinResets() const { return maxMinResets_; }
    uint16_t maxValue() const { return maxValue_; }
    uint16_t minValue() const { return minValue_; }

    // The sensor's view of the line at `now` (also updates maximum and minimum).
    Measurement measure(double now);
    // 256 intensity samples of the CCD line at `now`.
    std::array<uint16_t, kProfileSamples> videoProfile(double now) const;
    // The last 256 values of the internal trigger buffer, oldest first.
    std::array<uint16_t, kProfileSamples> triggerBuffer(double now) const;

  private:
    struct Edges {
        double left;
        double right;
    };
    Edges objectAt(double t) const;
    Measurement evaluate(double t) const;
    uint16_t fullScale() const;
    bool isPeakSensor() const;

    std::vector<uint8_t> reply(int16_t kind, uint16_t first, const uint16_t* words,
                               int count) const;
    std::vector<uint8_t> measurementReply(double now);
    std::vector<uint8_t> recorderReply(int16_t kind, double now);
    std::vector<uint8_t> hardwareInfoReply() const;
    std::vector<uint8_t> firmwareTextReply() const;
    std::vector<uint8_t> dataBlockReply(uint16_t offset, uint16_t source, double now) const;

    SensorConfig config_;
    std::array<Block, 2> ram_{};
    std::array<Block, 2> eeprom_{};
    std::array<uint16_t, kXFlashWords> xflash_{};
    std::vector<ReceivedFrame> received_;
    uint16_t maxValue_ = 0;
    uint16_t minValue_ = 0;
    bool maxMinValid_ = false;
    uint16_t scanCounter_ = 0;
    int xflashClears_ = 0;
    int xflashWrites_ = 0;
    int teachCount_ = 0;
    int maxMinResets_ = 0;
    long pendingBaud_ = 0;
};

}  // namespace lt::sensor
