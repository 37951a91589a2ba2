// A graph as a picture inside a document.
#include <QBuffer>
#include <QPixmap>

#include "platform/documents.h"
#include "platform/graphs/graph_control.h"
#include "platform/ui.h"
#include "platform/ui/qt_access.h"

namespace {

// Sharp when printed, and still small inside an HTML page.
constexpr double kPictureScale = 2.0;

}  // namespace

int GetGraphPictureUrl(int panel, int control, int width, int height, std::string* url) {
    GraphControl* graph = GraphCtrl(panel, control);
    if (!graph || width <= 0 || height <= 0) return UIE_BAD_CONTROL;
    // Data given since the last redraw is drawn first.
    graph->replotNow();
    const QPixmap picture = graph->toPixmap(width, height, kPictureScale);
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return UIE_FILE_ERROR;
    *url = "data:image/png;base64," + png.toBase64().toStdString();
    return 0;
}
