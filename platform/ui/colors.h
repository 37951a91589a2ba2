// The runtime's 24-bit RGB colour values (0xRRGGBB, VAL_TRANSPARENT) as Qt colours.
#pragma once

#include <QColor>

#include "platform/ui.h"

namespace lt::platform {

inline QColor ColorFromRgb(int rgb) {
    if (rgb == VAL_TRANSPARENT) return QColor(Qt::transparent);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

inline int RgbFromColor(const QColor& color) {
    if (color.alpha() == 0) return VAL_TRANSPARENT;
    return (color.red() << 16) | (color.green() << 8) | color.blue();
}

}  // namespace lt::platform
