// One exchange with the sensor: a command frame out, the reply it asks for back (or the
// time-out). Every operation of the program talks to the sensor through these two.
#pragma once

#include <cstdint>
#include <span>

// What happens to the port's queues before the command goes out.
enum class BeforeSending {
    FlushBoth,   // stale input and unsent output go
    FlushInput,  // what is still on its way out is left to go
    KeepQueues,
};

// The reply an exchange waits for: a reply kind (REPLY_ORDINARY, REPLY_MEASUREMENT...) or
// kAnyReply, whatever frame comes first.
inline constexpr int32_t kAnyReply = -1;

struct CommandExchange {
    uint16_t command = 0;
    uint16_t argument = 0;
    // The frame's words after command and argument; without a payload the frame already
    // built in txFrame goes as it is (X-FLASH builds its own).
    std::span<const uint16_t> payload{};
    bool buildFrame = true;
    BeforeSending before = BeforeSending::FlushBoth;
    // Shown on the status line once the frame is out (also in the Connect popup's box
    // when `textInPopup`); with `textWhenWritten` only when the whole frame went out.
    const char* sendingText = nullptr;
    bool textInPopup = false;
    bool textWhenWritten = false;
    int32_t awaited = 1;  // REPLY_ORDINARY
    int32_t port = 0;     // 0: the sensor's port (connection.comPort)
};

// Sends the command and waits (events running) until the awaited reply has come or
// kReplyTimeout seconds have passed. True when it came; the reply is in rxBuffer,
// replyWords and replyFlag, as the receive handler left it.
bool ExchangeCommand(const CommandExchange& exchange);
// After an exchange that timed out: waits one more time-out for any reply. True when one
// came, later than the time-out (a slow line or bridge rather than another rate).
bool AwaitLateReply();

// A command answered by a raw run of `answerBytes` bytes (a data block, the firmware
// text) instead of a frame. The receive handler is set aside meanwhile and installed
// again afterwards; the answer's bytes, up to `capacity`, are read into `answer`. Returns
// the bytes read; *timedOut tells whether the answer was cut short by the time-out.
struct RawExchange {
    uint16_t command = 0;
    uint16_t argument = 0;
    std::span<const uint16_t> payload{};
    const char* sendingText = nullptr;
    bool textInPopup = false;
    int answerBytes = 0;
};
int ExchangeRaw(const RawExchange& exchange, uint8_t* answer, int capacity, bool* timedOut);

// An exchange made while RUN runs took the reply RUN was waiting for: RUN asks again.
void LetRunGoOn();
