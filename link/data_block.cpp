// Block transfer of 64-word data: one command-9 request, 128 raw bytes back.
#include "link/data_block.h"

#include <algorithm>
#include <iterator>

#include "link/com232.h"
#include "link/exchange.h"
#include "link/quiet_line.h"
#include "platform/runtime.h"

// Fetches the 256-word data buffer from the sensor in four blocks of 64 words. Each block passes
// through ExchangeRaw into rxBuffer, is decoded into a local array and reaches dataBlockBuffer
// only once its length and, for video, its range are accepted, so a refused block leaves the
// buffer's old words in place. ReadDataBlocks keeps the receive handler removed for the whole
// sequence, which ReadDataBlock relies on.
uint16_t dataBlockBuffer[kDataBufferWords];

namespace {

const char* WaitingText(uint16_t offset) {
    switch (offset) {
        case 0:
            return "Waiting for Data[64] Block 0 ...";
        case 64:
            return "Waiting for Data[64] Block 1 ...";
        case 128:
            return "Waiting for Data[64] Block 2 ...";
        case 192:
            return "Waiting for Data[64] Block 3 ...";
        default:
            return "Waiting for Data[64] Block x ...";
    }
}

// Bytes that are no block (out of step, or not the sensor's) give samples a profile
// cannot have.
bool WithinVideoRange(const uint16_t* words) {
    // The bound is inclusive: with a full scale of 256 a sample of 256 passes and 257 refuses the
    // whole block.
    return std::all_of(words, words + kDataBlockWords,
                       [](uint16_t w) { return w <= videoFullScale; });
}

}  // namespace

int32_t ReadDataBlock(uint16_t offset, uint16_t source) {
    // A block past word 192 would run off the end of the buffer.
    if (offset > kLastBlockOffset) return 0;

    const uint16_t payload[kPayloadWordCount] = {source};
    bool timedOut = false;
    // The capacity is the whole link buffer, not 128 bytes, so surplus bytes show up as a larger
    // count instead of being cut off unnoticed.
    const int read = ExchangeRaw({.command = CMD_READ_BLOCK,
                                  .argument = offset,
                                  .payload = payload,
                                  .sendingText = WaitingText(offset),
                                  .answerBytes = kDataBlockBytes},
                                 rxBuffer, kLinkBufferSize, &timedOut);

    int32_t result = 0;
    uint16_t words[kDataBlockWords];
    if (read == kDataBlockBytes) DecodeDataBlock(rxBuffer, words);
    // Only video words have a known upper bound; trigger words are taken as they come.
    if (read == kDataBlockBytes && source == kSourceVideo && !WithinVideoRange(words)) {
        statusText = "Data[64] block out of video range - not drawn!";
        DistrustQuietLine();
    } else if (read == kDataBlockBytes) {
        statusText = "Data[64] block received!";
        std::copy(std::begin(words), std::end(words), dataBlockBuffer + offset);
        result = 1;
    } else if (timedOut) {
        statusText = "Timeout-RS-232 while reading 64 data-words!";
    } else {
        statusText = "More than 64 data-words !";
        DistrustQuietLine();
    }
    ShowStatus();
    return result;
}

int32_t ReadDataBlocks(uint16_t source) {
    RemoveReceiveHandler(connection.comPort);
    int32_t ok = 1;
    // The offsets run 0, 64, 128, 192; blocks read before a failure stay in the buffer.
    for (uint16_t offset = 0; ok == 1 && offset <= kLastBlockOffset; offset += kDataBlockWords)
        ok = ReadDataBlock(offset, source);
    // Reached after a failed block too, so the handler is back in either case.
    InstallReceiveHandler(connection.comPort);
    return ok;
}
