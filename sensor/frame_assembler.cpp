#include "sensor/frame_assembler.h"

namespace lt::sensor {

std::optional<Frame> FrameAssembler::push(uint8_t byte, double time) {
    if (count_ > 0 && time - lastTime_ > resyncGap_) count_ = 0;
    lastTime_ = time;
    if (count_ == 0 && byte != 0x00) return std::nullopt;
    if (count_ == 1 && byte != 0x55) {
        // 0x00 0x00 0x55: the second zero may be the real start.
        count_ = byte == 0x00 ? 1 : 0;
        return std::nullopt;
    }
    buffer_[count_++] = byte;
    if (count_ < kFrameSize) return std::nullopt;
    count_ = 0;
    return buffer_;
}

}  // namespace lt::sensor
