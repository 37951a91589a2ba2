// What the link asks of the layers above it. Each layer that owns an answer registers it
// at start-up (InstallLayerHooks, app/layer_hooks.cpp); an unset hook is skipped.
#pragma once

#include <cstdint>

struct LinkHooks {
    // Fills replyWords with the echo check's payload: the parameter set's first block.
    void (*packEchoPayload)() = nullptr;
    // Runs the handshake on a port that came back after it was lost, and says how it went.
    int (*portBack)(int32_t port) = nullptr;
    // Shows the connection's state (link_controls.h) after it changed.
    void (*linkStateChanged)() = nullptr;
    // The identified position range's x step of the video graph, for the display's table.
    void (*videoAxisStep)(int step) = nullptr;
};

extern LinkHooks linkHooks;
