// The memory a window's first picture is drawn into (heap_warmup.cpp).
#pragma once

class QWidget;

namespace lt::platform {

// Faults in the pages of a just shown window's backing store before its first paint.
void FaultInBackingStore(QWidget* window);

}  // namespace lt::platform
