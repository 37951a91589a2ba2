// The memory a window's first picture is drawn into (heap_warmup.cpp).
#pragma once

class QWidget;

namespace lt::platform {

// What prepares a window for its first paint once its panel file gave its size, when
// PrepareFirstPaintOfNextWindow asked for that for the next top-level panel (nullptr
// otherwise); the request is then taken.
using WindowPreparer = void (*)(QWidget* window);
WindowPreparer TakeFirstPaintRequest();

// Faults in the pages of a just shown window's backing store before its first paint.
void FaultInBackingStore(QWidget* window);

// Waits until the memory of `window`'s first picture, prepared by PrepareFirstPaint, is
// written; nothing may resize or destroy the window before. Showing it at the size it was
// prepared at may come first: its first expose waits.
void WaitForBackingStore(const QWidget* window);

}  // namespace lt::platform
