// A graph as a picture inside a document.
#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "platform/documents.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_legend.h"
#include "platform/ui.h"
#include "platform/ui/qt_access.h"

namespace {

// Sharp when printed, and still small inside an HTML page.
constexpr double kPictureScale = 2.0;

// The legend over the picture's corner as it sits over the graph's on screen.
void DrawLegend(GraphControl* graph, QPixmap* picture, int width) {
    QWidget* legend = lt::platform::GraphLegend(graph);
    if (!legend) return;
    if (legend->size().isEmpty()) legend->adjustSize();
    const int fromRight = std::max(0, graph->width() - legend->x() - legend->width());
    QPainter painter(picture);
    painter.scale(kPictureScale, kPictureScale);
    legend->render(&painter, QPoint(width - fromRight - legend->width(), legend->y()));
}

}  // namespace

int GetGraphPictureUrl(int panel, int control, int width, int height, std::string* url) {
    GraphControl* graph = GraphCtrl(panel, control);
    if (!graph || width <= 0 || height <= 0) return UIE_BAD_CONTROL;
    // Data given since the last redraw is drawn first.
    graph->replotNow();
    QPixmap picture = graph->toPixmap(width, height, kPictureScale);
    if (!picture.isNull()) DrawLegend(graph, &picture, width);
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return UIE_FILE_ERROR;
    *url = "data:image/png;base64," + png.toBase64().toStdString();
    return 0;
}
