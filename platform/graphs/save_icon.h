// The graphs' save button's picture: an arrow into a tray, drawn at whatever size and
// pixel ratio it is asked for.
#pragma once

#include <QColor>
#include <QIcon>

namespace lt::platform {

// In `ink` (the graph's colours give it), grey when disabled.
QIcon SaveIcon(const QColor& ink);

}  // namespace lt::platform
