/*
 * Holds a port's received bytes and decides when its receive callback runs. Bytes enter through
 * append() and leave through take() or flush(), which both advance `consumed`.
 * RunReceiveCallback() compares that counter around each run and disarms a queue the callback left
 * alone, until append() or installCallback() arms it again.
 */
#include "platform/ports/input_queue.h"

#include <algorithm>

namespace lt::platform {

namespace {

constexpr size_t kMinQueue = 30;

}  // namespace

void InputQueue::open(int inputQueueSize) {
    close();
    // A negative size becomes 0 before the cast, which would otherwise make it a huge capacity.
    capacity = std::max(kMinQueue, static_cast<size_t>(std::max(0, inputQueueSize)));
    polled = false;
    polling = false;
}

void InputQueue::close() {
    bytes.clear();
    callback = nullptr;
    notifyMask = 0;
}

void InputQueue::append(const uint8_t* data, size_t count) {
    if (count == 0) return;
    // With capacity 30 and 28 bytes held, 5 new bytes leave the first 2 queued.
    const size_t room = capacity > bytes.size() ? capacity - bytes.size() : 0;
    bytes.insert(bytes.end(), data, data + std::min(count, room));
    armed = true;
}

size_t InputQueue::peek(uint8_t* out, size_t count) const {
    const size_t n = std::min(count, bytes.size());
    std::copy_n(bytes.begin(), n, out);
    return n;
}

size_t InputQueue::take(uint8_t* out, size_t count) {
    const size_t n = peek(out, count);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ++consumed;
    return n;
}

void InputQueue::flush() {
    bytes.clear();
    ++consumed;
}

void InputQueue::installCallback(int eventMask, int count, ComCallbackPtr function, void* data) {
    notifyMask = eventMask;
    // At least 1, or an empty queue would meet the count.
    notifyCount = static_cast<size_t>(std::max(1, count));
    callback = eventMask != 0 ? function : nullptr;
    callbackData = data;
    armed = true;
}

bool InputQueue::wantsNotify() const {
    return callback && (notifyMask & LWRS_RECEIVE) && !inCallback && armed &&
           (!polled || polling) && bytes.size() >= notifyCount;
}

void RunReceiveCallback(int port, InputQueue* (*find)(int port)) {
    InputQueue* queue = find(port);
    while (queue && queue->wantsNotify()) {
        // Comparing sizes instead would miss a read of 5 bytes while 5 others arrived.
        const unsigned long consumed = queue->consumed;
        queue->inCallback = true;
        queue->callback(port, LWRS_RECEIVE, queue->callbackData);
        queue->inCallback = false;
        if (queue->consumed == consumed) {
            queue->armed = false;
            break;
        }
        queue = find(port);
    }
}

}  // namespace lt::platform
