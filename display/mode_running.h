// Whether a measuring mode is running: from its start until its last exchange is over.
// STOP comes in the middle of one (VIDEO finishes its cycle); until the mode returns,
// EndMode leaves the mode buttons dimmed, so that no mode starts inside another's
// exchange, and the mode restores them itself.
#pragma once

void ModeBegins();
void ModeEnds();
bool ModeRunning();
