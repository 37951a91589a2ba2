// The graphs' save button's picture: an arrow into a tray, drawn at whatever size and
// pixel ratio it is asked for.
#pragma once

#include <QIcon>

namespace lt::platform {

QIcon SaveIcon();

}  // namespace lt::platform
