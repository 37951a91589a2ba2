// Drawn rather than looked up: the desktop's icon theme is searched on disk and its picture
// decoded through the image plugins, which made up a tenth of the start-up on an X server.
#include "platform/graphs/save_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>

namespace lt::platform {

namespace {

class SaveIconEngine : public QIconEngine {
  public:
    explicit SaveIconEngine(const QColor& ink) : ink_(ink) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const double side = std::min(rect.width(), rect.height());
        const QPointF origin = QRectF(rect).center() - QPointF(side / 2, side / 2);
        const auto at = [&](double x, double y) { return origin + QPointF(x * side, y * side); };
        QPainterPath arrow;
        arrow.moveTo(at(0.5, 0.12));
        arrow.lineTo(at(0.5, 0.62));
        arrow.moveTo(at(0.28, 0.42));
        arrow.lineTo(at(0.5, 0.64));
        arrow.lineTo(at(0.72, 0.42));
        QPainterPath tray;
        tray.moveTo(at(0.14, 0.6));
        tray.lineTo(at(0.14, 0.86));
        tray.lineTo(at(0.86, 0.86));
        tray.lineTo(at(0.86, 0.6));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(InkOf(mode), std::max(1.0, side / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(arrow);
        painter->drawPath(tray);
        painter->restore();
    }

    // Asked for at the device's pixels (size times pixel ratio), so it stays sharp. The
    // button is drawn again whenever the graph below it is: the picture is drawn once.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key = QStringLiteral("lt-save-icon-%1x%2-%3")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(InkOf(mode).rgba());
        QPixmap picture;
        if (QPixmapCache::find(key, &picture)) return picture;
        picture = QPixmap(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        QPixmapCache::insert(key, picture);
        return picture;
    }

    QIconEngine* clone() const override { return new SaveIconEngine(ink_); }

  private:
    QColor InkOf(QIcon::Mode mode) const {
        return mode == QIcon::Disabled ? QColor(0xA0, 0xA0, 0xA0) : ink_;
    }

    QColor ink_;
};

}  // namespace

QIcon SaveIcon(const QColor& ink) {
    return QIcon(new SaveIconEngine(ink));
}

}  // namespace lt::platform
