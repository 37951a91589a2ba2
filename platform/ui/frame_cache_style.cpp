/*
 * Paints the panel of a line edit by copying a picture from QPixmapCache, which the base style
 * fills when a key is first used. Other elements, empty rectangles and painters that would not
 * place the picture pixel for pixel go straight to the base style. The key holds the properties
 * that tell pictures apart, so a new state or palette finds no entry and leads to a new picture,
 * with no explicit invalidation.
 */
#include "platform/ui/frame_cache_style.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <cmath>

namespace lt::platform {

namespace {

// True when `painter` puts pixels where a picture drawn at its origin would: no scaling
// or rotation, and a move by whole device pixels.
bool DrawsPicturesExactly(const QPainter* painter, double ratio) {
    const QTransform& transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const double dx = transform.dx() * ratio, dy = transform.dy() * ratio;
    return dx == std::round(dx) && dy == std::round(dy);
}

QString CacheKey(QStyle::PrimitiveElement element, const QStyleOptionFrame& frame, double ratio) {
    // Position is left out, so fields of equal size and look share one picture. Both line widths
    // go into one number: 2 and 1 give 2001.
    return QStringLiteral("lt-frame-%1-%2x%3-%4-%5-%6-%7-%8-%9")
        .arg(element)
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(static_cast<int>(frame.state))
        .arg(frame.palette.cacheKey())
        .arg(ratio)
        .arg(frame.lineWidth * 1000 + frame.midLineWidth)
        .arg(static_cast<int>(frame.features))
        .arg(static_cast<int>(frame.direction));
}

}  // namespace

FrameCacheStyle::FrameCacheStyle(QStyle* base) : QProxyStyle(base) {}

void FrameCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const double ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (element != PE_PanelLineEdit || !frame || frame->rect.isEmpty() ||
        !DrawsPicturesExactly(painter, ratio)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QString key = CacheKey(element, *frame, ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // Sized in device pixels: 100 by 20 at a ratio of 2 makes a 200 by 40 pixmap, which still
        // draws as 100 by 20.
        picture = QPixmap(frame->rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        // The picture is drawn at its own origin; the field's position comes in only at the final
        // drawPixmap.
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPicture(&picture);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPicture, widget);
        onPicture.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(frame->rect.topLeft(), picture);
}

void UseFrameCacheStyle() {
    // A second call would otherwise wrap the cache in another cache.
    if (dynamic_cast<FrameCacheStyle*>(QApplication::style())) return;
    // A fresh instance is made by name, because setStyle replaces the present style object and the
    // proxy needs a base that it owns. If the factory does not know the name, the present style
    // stays.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base) QApplication::setStyle(new FrameCacheStyle(base));
}

}  // namespace lt::platform
