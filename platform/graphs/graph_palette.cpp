/*
 * Derives a graph's colours from its palette's base and text, and puts them on the graph's
 * background, axes, grid and the traces and marks drawn in plain ink. A palette change runs
 * applyPalette and then asks for a redraw. The member ink_ remembers the text colour last applied,
 * which is how existing pens in that colour are recognised and moved to the new one. What lies
 * over the graph hears of the change through an event filter.
 */
#include "platform/graphs/graph_palette.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cmath>

#include "platform/graphs/graph_control.h"
#include "platform/ui.h"
#include "platform/ui/colors.h"

namespace lt::platform {

namespace {

// `share` of 255 of the way from `from` to `to`: on white and black the grid's light greys.
QColor Between(const QColor& from, const QColor& to, int share) {
    // From 255 to 0 with share 55 this is 255 - 55 = 200; from 0 to 255 it is 55, so the same
    // shares serve a dark palette.
    const auto mix = [share](int a, int b) {
        return a + static_cast<int>(std::lround((b - a) * share / 255.0));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

constexpr int kGridShare = 55;         // (200, 200, 200) on white
constexpr int kSubGridShare = 35;      // (220, 220, 220)
constexpr int kBorderShare = 79;       // (176, 176, 176)
constexpr int kLegendTextShare = 223;  // (32, 32, 32)
// Of 255, so about 18% of what lies beneath shows through the box.
constexpr int kLegendAlpha = 210;

}  // namespace

GraphColours GraphColoursOf(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    GraphColours colours;
    colours.background = base;
    colours.ink = text;
    colours.grid = Between(base, text, kGridShare);
    colours.subGrid = Between(base, text, kSubGridShare);
    colours.legendBox = base;
    colours.legendBox.setAlpha(kLegendAlpha);
    colours.legendBorder = Between(base, text, kBorderShare);
    colours.legendText = Between(base, text, kLegendTextShare);
    // A dark blue on a light background, a light one on a dark background.
    colours.saveIcon =
        base.lightness() >= text.lightness() ? QColor(0x1F, 0x4E, 0x9C) : QColor(0x8A, 0xB4, 0xF8);
    return colours;
}

QColor ShownColour(const QColor& colour, const QPalette& palette) {
    // rgb() leaves the alpha out, so half transparent black also becomes the text colour. Fully
    // transparent black is kept, or something meant to be unseen would appear.
    if (colour.alpha() != 0 && colour.rgb() == QColor(Qt::black).rgb())
        return palette.color(QPalette::Text);
    return colour;
}

namespace {

class PaletteWatch : public QObject {
  public:
    PaletteWatch(QObject* owner, std::function<void()> changed)
        : QObject(owner), changed_(std::move(changed)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // An event filter runs before the graph's own changeEvent: the callback sees the new
        // palette, but ink_ is still the old one.
        if (event->type() == QEvent::PaletteChange) changed_();
        // The event goes on to the graph, which needs it to recolour itself.
        return false;
    }

  private:
    std::function<void()> changed_;
};

}  // namespace

void WhenPaletteChanges(QWidget* graph, QObject* owner, std::function<void()> changed) {
    graph->installEventFilter(new PaletteWatch(owner, std::move(changed)));
}

}  // namespace lt::platform

// The graph widget's share (a part of GraphControl, as graph_redraw.cpp is).

namespace {

// Works on a copy, so width and line style stay as they were.
QPen Recoloured(QPen pen, const QColor& colour) {
    pen.setColor(colour);
    return pen;
}

}  // namespace

void GraphControl::changeEvent(QEvent* event) {
    QCustomPlot::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // The colours must be in place before the redraw that shows them.
    applyPalette();
    requestReplot();
}

QColor GraphControl::shownColor(int rgb) const {
    // Black is drawn in ink_ so that applyPalette can find it again at the next palette change.
    return rgb == VAL_BLACK ? ink_ : lt::platform::ColorFromRgb(rgb);
}

void GraphControl::applyPalette() {
    const lt::platform::GraphColours colours = lt::platform::GraphColoursOf(palette());
    // A graph with a background of its own keeps it; the flag at index 2 does the same for the
    // labels below.
    if (!ownColors_[0]) setBackground(QBrush(colours.background));
    for (QCPAxis* axis : axisRect()->axes()) {
        axis->setBasePen(Recoloured(axis->basePen(), colours.ink));
        axis->setTickPen(Recoloured(axis->tickPen(), colours.ink));
        axis->setSubTickPen(Recoloured(axis->subTickPen(), colours.ink));
        if (!ownColors_[2]) {
            axis->setLabelColor(colours.ink);
            axis->setTickLabelColor(colours.ink);
        }
        QCPGrid* grid = axis->grid();
        grid->setPen(Recoloured(grid->pen(), colours.grid));
        grid->setSubGridPen(Recoloured(grid->subGridPen(), colours.subGrid));
        grid->setZeroLinePen(Recoloured(grid->zeroLinePen(), colours.grid));
    }
    // What was drawn in the old ink takes the new one.
    const QColor old = ink_;
    ink_ = colours.ink;
    // Stands before the early return, since the background and grid can change while the ink stays
    // the same.
    lookChanged();
    if (old == ink_) return;
    // Generic because plottables, rectangles and lines each have pen() and setPen() of their own.
    // With black as old ink, a black trace follows and a red one stays.
    const auto follow = [&old, this](auto* layerable) {
        if (layerable->pen().color() == old) layerable->setPen(Recoloured(layerable->pen(), ink_));
    };
    for (int i = 0; i < plottableCount(); ++i) follow(plottable(i));
    for (int i = 0; i < itemCount(); ++i) {
        if (auto* rect = qobject_cast<QCPItemRect*>(item(i))) {
            follow(rect);
            // An unset brush reports black as its colour. Without the style test, a rectangle that
            // has no fill would be filled once the old ink is black.
            if (rect->brush().style() != Qt::NoBrush && rect->brush().color() == old)
                rect->setBrush(QBrush(ink_));
        } else if (auto* line = qobject_cast<QCPItemStraightLine*>(item(i))) {
            follow(line);
        }
    }
}
