/*
 * Paints a read-only line edit from two cached pieces, the style's panel as a picture and the text
 * as a laid-out line. Each paint first asks whether the field is in a plain state and the text
 * fits; if not, the base class paints everything. Change events just mark a cache stale, and the
 * next paint that needs it rebuilds it. Text changes need no event, since the paint compares the
 * laid-out text with the current one.
 */
#include "platform/ui/text_display.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {

// The room a line edit leaves between its contents and its text line.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// True when `painter` puts pixels where a picture drawn at its origin would: no scaling
// or rotation, and a move by whole device pixels.
bool DrawsPicturesExactly(const QPainter& painter, double ratio) {
    const QTransform& transform = painter.deviceTransform();
    // Transform types are ordered, so everything above a plain move is refused here.
    if (transform.type() > QTransform::TxTranslate) return false;
    const double dx = transform.dx() * ratio, dy = transform.dy() * ratio;
    return dx == std::round(dx) && dy == std::round(dy);
}

// Characters a line edit shows as a space.
bool ShownAsSpace(QChar c) {
    return (c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter;
}

}  // namespace

TextDisplay::TextDisplay(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    // Keeps the shaped text between paints; without it each draw would shape the text again.
    layout_.setCacheEnabled(true);
}

// Each condition rules out something the short paint below does not draw, such as a cursor, a
// selection or a side widget.
bool TextDisplay::showsOnlyText() const {
    const QString shown = text();
    return isReadOnly() && !hasFocus() && !hasSelectedText() && echoMode() == Normal &&
           inputMask().isEmpty() && placeholderText().isEmpty() && actions().isEmpty() &&
           !isClearButtonEnabled() && textMargins().isNull() &&
           layoutDirection() == Qt::LeftToRight && !shown.isRightToLeft() &&
           std::none_of(shown.begin(), shown.end(), ShownAsSpace);
}

void TextDisplay::layOutText() {
    layout_.setText(text());
    layout_.setFont(font());
    QTextOption option = layout_.textOption();
    option.setTextDirection(Qt::LeftToRight);
    // Trailing spaces then count in the natural width, which decides both the fit and the
    // alignment.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
    layoutStale_ = false;
}

const QPixmap& TextDisplay::panel(const QStyleOptionFrame& option, double ratio) {
    const PanelKey key{
        option.rect.size(), static_cast<int>(option.state),    option.palette.cacheKey(),
        option.lineWidth,   static_cast<int>(option.features), ratio};
    // A new style need not alter the key, hence the separate flag.
    if (panelStale_ || !(key == panelKey_)) {
        panel_ = QPixmap(key.size * ratio);
        panel_.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, which would show wherever the style leaves the panel
        // unpainted.
        panel_.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = option;
        // The key has no position, so the picture must be drawn at the origin to serve wherever
        // the panel lies.
        atOrigin.rect.moveTo(0, 0);
        QPainter painter(&panel_);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &atOrigin, &painter, this);
        panelKey_ = key;
        panelStale_ = false;
    }
    return panel_;
}

void TextDisplay::paintEvent(QPaintEvent* event) {
    if (!showsOnlyText() || width() <= 0 || height() <= 0) return QLineEdit::paintEvent(event);
    if (layoutStale_ || layout_.text() != text()) layOutText();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The text line where a line edit puts it.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QFontMetrics metrics = fontMetrics();
    // Centred unless aligned otherwise; an odd spare pixel goes above: height 20 and font height
    // 15 give (20 - 15 + 1) / 2 = 3.
    int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    if (alignment() & Qt::AlignTop) top = contents.y() + kVerticalMargin;
    if (alignment() & Qt::AlignBottom)
        top = contents.y() + contents.height() - metrics.height() - kVerticalMargin;
    const QRect line(contents.x() + kHorizontalMargin, top,
                     contents.width() - 2 * kHorizontalMargin, metrics.height());
    const QTextLine laidOut = layout_.lineAt(0);
    const int widthUsed = qRound(laidOut.naturalTextWidth()) + 1;
    // Must stay ahead of the painter below, because the base class opens its own on this widget.
    if (widthUsed > line.width()) return QLineEdit::paintEvent(event);  // it scrolls

    QPainter painter(this);
    const double ratio = devicePixelRatio();
    if (DrawsPicturesExactly(painter, ratio))
        painter.drawPixmap(option.rect.topLeft(), panel(option, ratio));
    else
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    int indent = 0;
    // Negative when there is room, which moves the text right: 41 used of 100 gives -58 here and
    // -29 when centred.
    if (alignment() & Qt::AlignRight) indent = widthUsed - line.width() + 1;
    if (alignment() & Qt::AlignHCenter) indent = (widthUsed - line.width()) / 2;
    // A fallback font can have a taller ascent than the field's font; the difference is taken off
    // so the baseline stays put.
    const QPoint topLeft =
        line.topLeft() - QPoint(indent, qRound(laidOut.ascent()) - metrics.ascent());
    // Set after the panel is drawn, so that the frame outside the contents is not cut off.
    painter.setClipRect(contents);
    painter.setPen(palette().text().color());
    layout_.draw(&painter, topLeft, {}, contents);
}

void TextDisplay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) layoutStale_ = true;
    if (event->type() == QEvent::StyleChange) panelStale_ = true;
    QLineEdit::changeEvent(event);
}
