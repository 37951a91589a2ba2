// Where the plots and items of a graph put their pixels, so that a redraw of the data alone
// repaints only that part of the widget.
#pragma once

#include <QRect>

class QCPLayerable;

namespace lt::platform {

// A bound (generous by the pen's width and the point size) of the pixels `layerable` draws,
// within `area`; all of `area` for a kind whose extent is not worked out here, nothing for
// an invisible one.
QRect InkBounds(const QCPLayerable* layerable, const QRect& area);

}  // namespace lt::platform
