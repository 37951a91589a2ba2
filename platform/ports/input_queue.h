// A port's input queue and its receive callback, whatever brings the bytes: the port table
// of the runtime and the receive fuzzer's fake ports keep their input by this one rule.
// Plain C++: the fuzzer builds it without Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/rs232.h"

namespace lt::platform {

struct InputQueue {
    std::deque<uint8_t> bytes;
    size_t capacity = 4096;
    int notifyMask = 0;
    size_t notifyCount = 1;
    ComCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
    bool inCallback = false;
    bool polled = false;   // SetComPolled
    bool polling = false;  // inside PollCom
    bool armed = false;    // bytes came (or the callback was installed) since it last read nothing
    unsigned long consumed = 0;  // reads and flushes, to see whether a callback read

    // As OpenComConfig leaves it: empty, room for `inputQueueSize` bytes (30 at least), no
    // callback, not polled.
    void open(int inputQueueSize);
    // As CloseCom leaves it: empty, no callback.
    void close();
    // A full queue drops what does not fit, as a driver's buffer overrun would.
    void append(const uint8_t* data, size_t count);
    // The first `count` bytes (or fewer) copied out, and taken off the queue by take().
    size_t peek(uint8_t* out, size_t count) const;
    size_t take(uint8_t* out, size_t count);
    void flush();
    void installCallback(int eventMask, int notifyCount, ComCallbackPtr function, void* data);
    // The callback is due: its count is there, it is not running, and a polled port is
    // being polled.
    bool wantsNotify() const;
};

// Runs `port`'s receive callback, never inside another of its own runs, and again while
// the queue still holds the notify count and the callback keeps reading; a callback that
// leaves the queue alone waits for more bytes. `find` gives the port's queue (nullptr once
// the port is closed), asked again after every run: a callback may close the port.
void RunReceiveCallback(int port, InputQueue* (*find)(int port));

}  // namespace lt::platform
