#include "platform/ui/numeric_display.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <algorithm>

#include "platform/control_rules.h"
#include "platform/ui/frame_clock.h"

namespace {

constexpr int kBorder = 1;           // pixels of the outline
constexpr int kTextMargin = 4;       // pixels between the outline and the text
constexpr double kMarkScale = 0.45;  // the mark's size beside the number

}  // namespace

NumericDisplay::NumericDisplay(QWidget* parent) : QFrame(parent) {
    // The field paints every pixel itself: neither the panel below it nor a style (a
    // style sheet's is slow) is asked to paint, many times a second. Colours set by style
    // sheet reach it through the palette.
    setFrameStyle(QFrame::NoFrame);
    // These margins keep contentsRect, from which the text is placed, inside the outline.
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    for (QStaticText* text : {&shown_, &markShown_}) {
        text->setTextFormat(Qt::PlainText);
        text->setPerformanceHint(QStaticText::AggressiveCaching);
    }
}

void NumericDisplay::store(double value) {
    const double held = lt::platform::IndicatorValue(value, decimals_, minimum_, maximum_);
    if (held == value_ && !textStale_) return;
    value_ = held;
    textStale_ = true;
    repaintAtFrame();
}

void NumericDisplay::repaintAtFrame() {
    lt::platform::DrawAtNextFrame(this, [this] { update(); });
}

void NumericDisplay::setValue(double value) {
    store(value);
}

// The value held is already rounded, so more decimals bring no digits back: 2.35 shown with three
// reads 2.350.
void NumericDisplay::setDecimals(int decimals) {
    decimals_ = std::clamp(decimals, 0, 15);
    textStale_ = true;
    store(value_);
}

void NumericDisplay::setMinimum(double minimum) {
    minimum_ = minimum;
    // The other limit is moved along, because std::clamp requires the minimum not to exceed the
    // maximum. setMaximum does the same in reverse.
    maximum_ = std::max(maximum_, minimum);
    store(value_);
}

void NumericDisplay::setMaximum(double maximum) {
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum);
    store(value_);
}

void NumericDisplay::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void NumericDisplay::setMark(const QString& mark) {
    if (mark == mark_) return;
    mark_ = mark;
    markStale_ = true;
    repaintAtFrame();
}

QString NumericDisplay::text() const {
    QLocale locale = this->locale();
    // Without this option many locales would write 12345 with a separator between the thousands.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value_, 'f', decimals_);
}

QSize NumericDisplay::sizeHint() const {
    const QFontMetrics metrics(font());
    const int frame = 2 * (kBorder + kTextMargin);
    return {metrics.horizontalAdvance(text()) + frame, metrics.height() + frame};
}

void NumericDisplay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange) {
        textStale_ = true;
        markStale_ = true;
        update();
    }
    QFrame::changeEvent(event);
}

void NumericDisplay::layOutText() {
    shown_.setText(text());
    shown_.prepare(QTransform(), font());
    textStale_ = false;
}

void NumericDisplay::paintEvent(QPaintEvent*) {
    if (textStale_) layOutText();
    QPainter painter(this);
    // The outline as a fill below the field's own: two fills cost less than one stroke.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.fillRect(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder),
                     palette().color(backgroundRole()));
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect().adjusted(kTextMargin, 0, -kTextMargin, 0);
    // Centred on the font's line height, not on the laid-out text's rounded one.
    const QSizeF size(shown_.size().width(), QFontMetricsF(font()).height());
    double x = area.left();
    if (alignment_ & Qt::AlignRight) x = area.right() + 1 - size.width();
    if (alignment_ & Qt::AlignHCenter) x = area.left() + (area.width() - size.width()) / 2;
    double y = area.top() + (area.height() - size.height()) / 2;
    if (alignment_ & Qt::AlignTop) y = area.top();
    if (alignment_ & Qt::AlignBottom) y = area.bottom() + 1 - size.height();
    painter.drawStaticText(QPointF(x, y), shown_);
    if (!mark_.isEmpty()) {
        if (markStale_) {
            markFont_ = font();
            markFont_.setPointSizeF(std::max(7.0, font().pointSizeF() * kMarkScale));
            markFont_.setBold(true);
            markShown_.setText(mark_);
            markShown_.prepare(QTransform(), markFont_);
            markStale_ = false;
        }
        painter.setFont(markFont_);
        const double markY = area.top() + (area.height() - markShown_.size().height()) / 2;
        painter.drawStaticText(QPointF(area.left(), markY), markShown_);
    }
}
