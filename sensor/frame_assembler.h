// Collects the bytes the sensor receives into 36-byte command frames. A frame starts
// with 0x00 0x55; bytes that cannot start one are skipped, and a pause on the line
// drops a frame begun before it, so that the sensor finds the next frame after noise.
#pragma once

#include <cstdint>
#include <optional>

#include "sensor/sensor_model.h"

namespace lt::sensor {

class FrameAssembler {
  public:
    // A pause longer than this (seconds) between two bytes ends a partial frame.
    explicit FrameAssembler(double resyncGap) : resyncGap_(resyncGap) {}
    void setResyncGap(double gap) { resyncGap_ = gap; }

    // Feeds one byte that arrived at `time`; returns a frame once its last byte is in.
    std::optional<Frame> push(uint8_t byte, double time);
    void reset() { count_ = 0; }

  private:
    Frame buffer_{};
    int count_ = 0;
    double lastTime_ = 0.0;
    double resyncGap_;
};

}  // namespace lt::sensor
