/*
 * Reads the graph's `legend` property, parses it into entries and lays a small painted strip with
 * them over the graph. The property is read once, when the strip is made, so a strip already shown
 * keeps its entries whatever the property says later. The strip is a direct child of the graph and
 * is found again by its object name. It paints into a cached picture, and a palette change on the
 * graph discards that picture, so the next paint draws it in the new colours.
 */
#include "platform/graphs/graph_legend.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/graphs/corner_pin.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_palette.h"

namespace lt::platform {

namespace {

constexpr int kInset = 4;
// Room for the save button in the top right corner.
constexpr int kRightRoom = 30;
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 1;
constexpr int kBorder = 1;
constexpr double kFontScale = 0.9;

// Set by the strip and searched for by GraphLegend, so another direct child widget of the graph
// must not use it.
constexpr const char* kLegendName = "graphLegend";

// "#RRGGBB[ dash|block] name"; nothing for an entry without a name.
std::vector<LegendEntry> ParseEntries(const QString& legend) {
    std::vector<LegendEntry> entries;
    for (const QString& text : legend.split(';', Qt::SkipEmptyParts)) {
        QStringList words = text.trimmed().split(' ', Qt::SkipEmptyParts);
        // A colour alone names nothing. The test also guarantees that a word is left for front()
        // once the colour is taken.
        if (words.size() < 2) continue;
        LegendEntry entry{QColor(words.takeFirst()), LegendEntry::Sample::Line, {}};
        if (words.front() == QLatin1String("dash")) {
            // "#FF0000 dash Set point" becomes a red Dash entry named "Set point"; without "dash"
            // it would be a Line of the same name.
            entry.sample = LegendEntry::Sample::Dash;
            words.removeFirst();
        } else if (words.front() == QLatin1String("block")) {
            entry.sample = LegendEntry::Sample::Block;
            words.removeFirst();
        }
        // "#FF0000 dash" ends here: the word counts as the sample, and no name is left.
        if (words.isEmpty()) continue;
        entry.name = words.join(' ');
        entries.push_back(entry);
    }
    return entries;
}

// Drawn bold in the entry's colour before its name.
QString SampleText(LegendEntry::Sample sample) {
    switch (sample) {
        case LegendEntry::Sample::Dash:
            return QStringLiteral("- -");
        case LegendEntry::Sample::Block:
            return QStringLiteral("\u2588");
        default:
            return QStringLiteral("\u2500\u2500");
    }
}

// One line of samples and names in a framed box, drawn with two fonts rather than laid out
// as rich text: a graph's legend costs the window's start-up next to nothing.
class LegendStrip : public QWidget {
  public:
    LegendStrip(std::vector<LegendEntry> entries, QWidget* parent)
        : QWidget(parent), entries_(std::move(entries)) {
        setObjectName(QLatin1String(kLegendName));
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * kFontScale);
        setFont(small);
        bold_ = small;
        bold_.setBold(true);
        // The wheel and drags over the legend still reach the graph below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Holds because draw() first fills the whole rectangle with the window's brush, under the
        // translucent box.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Comes after both fonts are set, since sizeHint() measures with them.
        resize(sizeHint());
        WhenPaletteChanges(parent, this, [this] {
            picture_ = QImage();
            update();
        });
    }

    QSize sizeHint() const override {
        // Adds up the same advances by which draw() moves x; a change to one must be made in the
        // other, or names are cut off.
        const QFontMetrics plain(font()), strong(bold_);
        int width = 0;
        for (const LegendEntry& entry : entries_) {
            // A width above zero means an entry came before, so gaps stand between entries and not
            // at the ends.
            if (width > 0) width += gap();
            width += strong.horizontalAdvance(SampleText(entry.sample)) +
                     plain.horizontalAdvance(' ') + plain.horizontalAdvance(entry.name);
        }
        const int height = std::max(plain.height(), strong.height());
        // Adds 2 * (4 + 1) = 10 across and 2 * (1 + 1) = 4 down: text 100 by 15 gives a strip of
        // 110 by 19.
        return {width + 2 * (kPaddingX + kBorder), height + 2 * (kPaddingY + kBorder)};
    }

  protected:
    // Drawn once into a picture of its own, which every redraw of the graph below lays
    // over it again.
    void paintEvent(QPaintEvent*) override {
        const double ratio = devicePixelRatioF();
        // A null picture has size 0 by 0 and fails this test, which is how the palette callback
        // gets a new one drawn. A screen with another pixel ratio does the same.
        if (picture_.devicePixelRatio() != ratio || picture_.deviceIndependentSize() != size()) {
            picture_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
            QPainter painter(&picture_);
            draw(&painter);
        }
        QPainter(this).drawImage(0, 0, picture_);
    }

  private:
    // Opaque: the box in the graph's colours on the window's colour.
    void draw(QPainter* painter) const {
        const QPalette& graph = parentWidget()->palette();
        const GraphColours colours = GraphColoursOf(graph);
        painter->fillRect(rect(), graph.brush(QPalette::Window));
        painter->fillRect(rect(), colours.legendBox);
        painter->setPen(colours.legendBorder);
        // A one pixel pen draws the right and bottom edges one pixel outside the rectangle, where
        // they would be clipped.
        painter->drawRect(rect().adjusted(0, 0, -1, -1));
        const QFontMetrics plain(font()), strong(bold_);
        // The larger ascent of the two fonts puts samples and names on one baseline.
        const int baseline = kBorder + kPaddingY + std::max(plain.ascent(), strong.ascent());
        int x = kBorder + kPaddingX;
        for (const LegendEntry& entry : entries_) {
            const QString sample = SampleText(entry.sample);
            painter->setFont(bold_);
            painter->setPen(ShownColour(entry.colour, graph));
            painter->drawText(x, baseline, sample);
            x += strong.horizontalAdvance(sample) + plain.horizontalAdvance(' ');
            painter->setFont(font());
            painter->setPen(colours.legendText);
            painter->drawText(x, baseline, entry.name);
            x += plain.horizontalAdvance(entry.name) + gap();
        }
    }
    int gap() const { return 3 * QFontMetrics(font()).horizontalAdvance(' '); }

    std::vector<LegendEntry> entries_;
    QFont bold_;
    QImage picture_;
};

}  // namespace

std::vector<LegendEntry> LegendEntries(const GraphControl* graph) {
    // A graph without the property gives an empty string, and so no entries.
    return ParseEntries(graph->property("legend").toString());
}

QWidget* GraphLegend(const GraphControl* graph) {
    return graph->findChild<QWidget*>(QLatin1String(kLegendName), Qt::FindDirectChildrenOnly);
}

void AddGraphLegend(GraphControl* graph) {
    std::vector<LegendEntry> entries = LegendEntries(graph);
    // No strip is made, so GraphLegend gives nullptr for such a graph.
    if (entries.empty()) return;
    auto* legend = new LegendStrip(std::move(entries), graph);
    new CornerPin(legend, kRightRoom, kInset);
    // A child added to a parent already on screen stays hidden until it is shown.
    legend->show();
}

}  // namespace lt::platform
