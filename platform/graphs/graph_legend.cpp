#include "platform/graphs/graph_legend.h"

#include <QLabel>

#include "platform/graphs/corner_pin.h"
#include "platform/graphs/graph_control.h"

namespace lt::platform {

namespace {

constexpr int kInset = 4;
// Room for the save button in the top right corner.
constexpr int kRightRoom = 30;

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

QLabel* MakeLegend(GraphControl* graph, const QString& html) {
    auto* legend = new QLabel(graph);
    legend->setTextFormat(Qt::RichText);
    legend->setText(html);
    legend->setAttribute(Qt::WA_TransparentForMouseEvents);
    legend->setAutoFillBackground(true);
    legend->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(255, 255, 255, 210); color: #202020;"
                       " border: 1px solid #b0b0b0; padding: 1px 4px; }"));
    QFont small = legend->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    legend->setFont(small);
    legend->adjustSize();
    new CornerPin(legend, kRightRoom, kInset);
    graph->setOverlay(legend);
    return legend;
}

}  // namespace

void AddGraphLegend(GraphControl* graph) {
    const QString legend = graph->property("legend").toString();
    if (legend.isEmpty()) return;
    QStringList entries;
    for (const QString& entry : legend.split(';', Qt::SkipEmptyParts)) {
        const QString html = EntryHtml(entry);
        if (!html.isEmpty()) entries << html;
    }
    if (!entries.isEmpty()) MakeLegend(graph, entries.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
}

}  // namespace lt::platform
