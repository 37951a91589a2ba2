// The application's style, with the panels of line edits kept as pictures. The style draws
// a line edit's rounded, antialiased frame anew at every repaint; for a field whose text
// changes many times a second (the status line during a recording) that frame was most of
// its paint. A picture is drawn again whenever the size, state or palette differ.
#pragma once

#include <QProxyStyle>

namespace lt::platform {

class FrameCacheStyle : public QProxyStyle {
  public:
    explicit FrameCacheStyle(QStyle* base);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Puts the application's present style (the platform's, or one given by -style) under a
// FrameCacheStyle; once, before any widget is made.
void UseFrameCacheStyle();

}  // namespace lt::platform
