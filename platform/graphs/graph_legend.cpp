#include "platform/graphs/graph_legend.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/graphs/corner_pin.h"
#include "platform/graphs/graph_control.h"

namespace lt::platform {

namespace {

constexpr int kInset = 4;
// Room for the save button in the top right corner.
constexpr int kRightRoom = 30;
constexpr int kPaddingX = 4;
constexpr int kPaddingY = 1;
constexpr int kBorder = 1;
constexpr double kFontScale = 0.9;
const QColor kBackground(255, 255, 255, 210);
const QColor kBorderColour(0xb0, 0xb0, 0xb0);
const QColor kTextColour(0x20, 0x20, 0x20);

struct Entry {
    QColor colour;
    QString sample;  // drawn bold in the colour
    QString name;
};

// "#RRGGBB[ dash|block] name"; nothing for an entry without a name.
std::vector<Entry> ParseEntries(const QString& legend) {
    std::vector<Entry> entries;
    for (const QString& text : legend.split(';', Qt::SkipEmptyParts)) {
        QStringList words = text.trimmed().split(' ', Qt::SkipEmptyParts);
        if (words.size() < 2) continue;
        Entry entry{QColor(words.takeFirst()), QStringLiteral("\u2500\u2500"), {}};
        if (words.front() == QLatin1String("dash")) {
            entry.sample = QStringLiteral("- -");
            words.removeFirst();
        } else if (words.front() == QLatin1String("block")) {
            entry.sample = QStringLiteral("\u2588");
            words.removeFirst();
        }
        entry.name = words.join(' ');
        entries.push_back(entry);
    }
    return entries;
}

// One line of samples and names in a framed box, drawn with two fonts rather than laid out
// as rich text: a graph's legend costs the window's start-up next to nothing.
class LegendStrip : public QWidget {
  public:
    LegendStrip(std::vector<Entry> entries, QWidget* parent)
        : QWidget(parent), entries_(std::move(entries)) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * kFontScale);
        setFont(small);
        bold_ = small;
        bold_.setBold(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(sizeHint());
    }

    QSize sizeHint() const override {
        const QFontMetrics plain(font()), strong(bold_);
        int width = 0;
        for (const Entry& entry : entries_) {
            if (width > 0) width += gap();
            width += strong.horizontalAdvance(entry.sample) + plain.horizontalAdvance(' ') +
                     plain.horizontalAdvance(entry.name);
        }
        const int height = std::max(plain.height(), strong.height());
        return {width + 2 * (kPaddingX + kBorder), height + 2 * (kPaddingY + kBorder)};
    }

  protected:
    // Drawn once into a picture of its own, which every redraw of the graph below lays
    // over it again.
    void paintEvent(QPaintEvent*) override {
        const double ratio = devicePixelRatioF();
        if (picture_.devicePixelRatio() != ratio || picture_.deviceIndependentSize() != size()) {
            picture_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
            QPainter painter(&picture_);
            draw(&painter);
        }
        QPainter(this).drawImage(0, 0, picture_);
    }

  private:
    // Opaque: the light box on the window's colour.
    void draw(QPainter* painter) const {
        painter->fillRect(rect(), palette().brush(backgroundRole()));
        painter->fillRect(rect(), kBackground);
        painter->setPen(kBorderColour);
        painter->drawRect(rect().adjusted(0, 0, -1, -1));
        const QFontMetrics plain(font()), strong(bold_);
        const int baseline = kBorder + kPaddingY + std::max(plain.ascent(), strong.ascent());
        int x = kBorder + kPaddingX;
        for (const Entry& entry : entries_) {
            painter->setFont(bold_);
            painter->setPen(entry.colour);
            painter->drawText(x, baseline, entry.sample);
            x += strong.horizontalAdvance(entry.sample) + plain.horizontalAdvance(' ');
            painter->setFont(font());
            painter->setPen(kTextColour);
            painter->drawText(x, baseline, entry.name);
            x += plain.horizontalAdvance(entry.name) + gap();
        }
    }
    int gap() const { return 3 * QFontMetrics(font()).horizontalAdvance(' '); }

    std::vector<Entry> entries_;
    QFont bold_;
    QImage picture_;
};

}  // namespace

void AddGraphLegend(GraphControl* graph) {
    std::vector<Entry> entries = ParseEntries(graph->property("legend").toString());
    if (entries.empty()) return;
    auto* legend = new LegendStrip(std::move(entries), graph);
    new CornerPin(legend, kRightRoom, kInset);
    legend->show();
}

}  // namespace lt::platform
