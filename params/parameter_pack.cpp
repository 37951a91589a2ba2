// The payload of a parameter frame: 15 words, the same order in both directions and both
// layouts. Nothing is clamped or converted; words the PC does not use travel unchanged.
#include <algorithm>

#include "link/link_state.h"
#include "params/parameter_set.h"

namespace {

// PARA1's eleven 16-bit words fill payload words 0 to 10, so the two 32-bit values start right
// behind them; packing and unpacking share these four indices.
constexpr int kSlopeLow = 11;
constexpr int kSlopeHigh = 12;
constexpr int kOffsetLow = 13;
constexpr int kOffsetHigh = 14;

uint16_t LowWord(uint32_t value) {
    return static_cast<uint16_t>(value & 0xFFFFu);
}
uint16_t HighWord(uint32_t value) {
    return static_cast<uint16_t>(value >> 16);
}
uint32_t Join(uint16_t low, uint16_t high) {
    // The widening must come before the shift: a uint16_t would be promoted to signed int, and a
    // high word of 0x8000 or more would overflow it.
    return (static_cast<uint32_t>(high) << 16) | low;
}

}  // namespace

ParameterBlock PayloadOfBlocks(const LayoutBlocks& blocks, int block) {
    if (block == 0) return blocks.para0;
    const Para1Block& para1 = blocks.para1;
    ParameterBlock payload{};
    std::copy(para1.word.begin(), para1.word.end(), payload.begin());
    payload[kSlopeLow] = LowWord(para1.umSlope);
    payload[kSlopeHigh] = HighWord(para1.umSlope);
    // The unsigned cast keeps the bit pattern of a negative offset: -2 becomes 0xFFFFFFFE, travels
    // as 65534 and 65535, and Para1OfPayload joins them back to -2.
    payload[kOffsetLow] = LowWord(static_cast<uint32_t>(para1.umOffset));
    payload[kOffsetHigh] = HighWord(static_cast<uint32_t>(para1.umOffset));
    return payload;
}

ParameterBlock BlockPayload(ParameterLayout layout, int block) {
    return PayloadOfBlocks(BlocksOf(layout), block);
}

Para1Block Para1OfPayload(const ParameterBlock& payload) {
    Para1Block para1{};
    std::copy_n(payload.begin(), kPara1WordCount, para1.word.begin());
    para1.umSlope = Join(payload[kSlopeLow], payload[kSlopeHigh]);
    para1.umOffset = static_cast<int32_t>(Join(payload[kOffsetLow], payload[kOffsetHigh]));
    return para1;
}

void SetBlockFromPayload(ParameterLayout layout, int block, const ParameterBlock& payload) {
    if (block == 0)
        Para0Of(layout) = payload;
    else
        Para1Of(layout) = Para1OfPayload(payload);
}

void PackParameterBlock(int block) {
    if (block != 0 && block != 1) return;
    ParameterBlock payload = BlockPayload(LayoutByModel(), block);
    std::copy(payload.begin(), payload.end(), replyWords);
    FillLimitLines();
}

void UnpackParameterBlock(int block) {
    // A wrong number has to stop here, because SetBlockFromPayload takes every number but 0 as
    // PARA1 and would overwrite that block.
    if (block != 0 && block != 1) return;
    ParameterBlock payload;
    std::copy_n(replyWords, kBlockWordCount, payload.begin());
    SetBlockFromPayload(LayoutByModel(), block, payload);
    FillLimitLines();
}
