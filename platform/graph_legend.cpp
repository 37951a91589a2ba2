/*
 * Turns a graph's "legend" property into one small label laid over the plot. The property is split
 * at semicolons, each piece becomes a coloured sample followed by its name, and the pieces that
 * parse are joined into rich text. The label then follows the graph's width through an event
 * filter.
 */
#include "platform/graph_legend.h"

#include <QEvent>
#include <QLabel>

#include "platform/graph_control.h"

namespace lt::platform {

namespace {

constexpr int kInset = 4;
// Room for the save button in the top right corner.
constexpr int kRightRoom = 30;

// The first word is the colour, a following "dash" or "block" picks the sample, and the rest is
// the name: "red dash Set point" gives a red "- -" before "Set point". Fewer than two words give
// an empty string, which AddGraphLegend leaves out.
QString EntryHtml(const QString& entry) {
    QStringList words = entry.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2) return {};
    const QString colour = words.takeFirst();
    QString sample = QStringLiteral("&#9472;&#9472;");  // a short solid line
    if (words.front() == QLatin1String("dash")) {
        sample = QStringLiteral("- -");
        words.removeFirst();
    } else if (words.front() == QLatin1String("block")) {
        sample = QStringLiteral("&#9608;");
        words.removeFirst();
    }
    return QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>&nbsp;%3")
        .arg(colour, sample, words.join(' ').toHtmlEscaped());
}

// Keeps the legend in the top right corner of the plot area.
class Legend : public QLabel {
  public:
    Legend(GraphControl* graph, const QString& html) : QLabel(graph), graph_(graph) {
        setTextFormat(Qt::RichText);
        setText(html);
        // Clicks and drags on the label reach the graph beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        setStyleSheet(
            QStringLiteral("QLabel { background-color: rgba(255, 255, 255, 210); color: #202020;"
                           " border: 1px solid #b0b0b0; padding: 1px 4px; }"));
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        setFont(small);
        adjustSize();
        graph->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == graph_ && event->type() == QEvent::Resize)
            move(graph_->width() - width() - kRightRoom, kInset);
        // The graph still has to handle its own resize, so the event is passed on.
        return false;
    }

  private:
    GraphControl* graph_;
};

}  // namespace

void AddGraphLegend(GraphControl* graph) {
    const QString spec = graph->property("legend").toString();
    if (spec.isEmpty()) return;
    QStringList entries;
    for (const QString& entry : spec.split(';', Qt::SkipEmptyParts)) {
        const QString html = EntryHtml(entry);
        if (!html.isEmpty()) entries << html;
    }
    // The graph is the label's parent and deletes it.
    if (!entries.isEmpty()) new Legend(graph, entries.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
}

}  // namespace lt::platform
