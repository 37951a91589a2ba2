// Top-level windows open on screen: never larger than what the screen leaves for a window.
#pragma once

class QWidget;

namespace lt::platform {

// Shrinks `window` (not below what its layout needs) to the available area of its screen
// and moves it back inside that area when a stored position would put it outside.
void FitWindowToScreen(QWidget* window);

}  // namespace lt::platform
