// Keeps a small widget laid over another (a graph's save button, its legend) in that
// widget's top right corner while it is resized.
#pragma once

#include <QObject>

class QWidget;

namespace lt::platform {

class CornerPin : public QObject {
  public:
    // `overlay` is a child of the widget it is pinned to; `right` and `top` are the
    // distances from that widget's right and top edges. The pin belongs to `overlay`.
    CornerPin(QWidget* overlay, int right, int top);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QWidget* overlay_;
    int right_;
    int top_;
};

}  // namespace lt::platform
