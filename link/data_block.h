// 64-word blocks: the intensity profile and the trigger buffer, fetched in four blocks
// that are answered with 128 raw bytes each.
#pragma once

#include <cstdint>

inline constexpr int kDataBlockWords = 64;
inline constexpr int kDataBlockBytes = 2 * kDataBlockWords;
inline constexpr int kDataBufferWords = 4 * kDataBlockWords;
inline constexpr uint16_t kLastBlockOffset = kDataBufferWords - kDataBlockWords;

// Block sources.
enum : uint16_t { kSourceVideo = 0, kSourceTrigger = 1 };

extern uint16_t dataBlockBuffer[kDataBufferWords];

// The 64 words of a block's 128 raw bytes, high byte first.
void DecodeDataBlock(const uint8_t* bytes, uint16_t* words);

// Requests the block at word `offset` (at most 192) of `source` and copies its 64 words
// into dataBlockBuffer. 1 when the block was read, 0 otherwise (status line says why); a
// video block with a sample above videoFullScale is refused.
// The receive handler must be removed while it runs.
int32_t ReadDataBlock(uint16_t offset, uint16_t source);

// The block sequence of VIDEO and DATA after their line check: removes the receive
// handler, drains the line, reads the blocks at 0, 64, 128 and 192 until one fails,
// and installs the handler again. 1 when all four arrived.
int32_t ReadDataBlocks(uint16_t source);
