// Requests to the display server, sent at once.
#pragma once

namespace lt::platform {

// Sends the requests the windowing system has queued for the display server without
// waiting for its answer, so that the server works on them meanwhile. On X the window
// system buffers its requests until it next needs an answer; a window's backing store
// asks the server for a pixmap of the window's size, and the server takes as long to make
// it as the program takes to draw a panel. Does nothing on other platforms.
void SendDisplayRequests();

}  // namespace lt::platform
