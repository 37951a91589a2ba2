// Controls created at run time: pictures and text messages; images from files.
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "platform/files.h"
#include "platform/ui.h"
#include "platform/ui/control_style.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/program_files.h"
#include "platform/ui/scrolled_panel.h"

namespace {

// A text message (fitText) keeps fitting its text when the text or the font changes.
int NewLabel(int panel, int top, int left, const QString& text, bool fitText) {
    lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p) return UIE_BAD_HANDLE;
    const int id = p->nextNewControl++;
    auto* label = new QLabel(text, lt::platform::PanelContent(p->root));
    label->setObjectName(QStringLiteral("lt_control_%1").arg(id));
    label->setProperty(lt::platform::kFitTextProperty, fitText);
    label->move(left, top);
    label->adjustSize();
    label->show();
    lt::platform::SetPanelControl(panel, id, label);
    return id;
}

// The image of `file`, read as its name's suffix says. Only when that fails are the image
// format plugins asked: loading them to find the reader was most of the logo's cost at start.
QPixmap ReadImage(const QString& file) {
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&device, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap(file) : QPixmap::fromImage(image);
}

}  // namespace

int NewPictureCtrl(int panel, int top, int left) {
    return NewLabel(panel, top, left, {}, false);
}

int NewTextMsgCtrl(int panel, int top, int left, const std::string& text) {
    return NewLabel(panel, top, left, QString::fromStdString(text), true);
}

int DisplayImageFile(int panel, int control, const std::string& path) {
    return lt::platform::WithControl(panel, control, [&](QWidget* w) -> int {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label) return UIE_BAD_CONTROL;
        QString file = QString::fromStdString(path);
        // A bare name is one of the program's own files.
        if (QFileInfo(file).isRelative()) {
            std::string dir;
            GetProjectDir(&dir);
            file = lt::platform::ProgramFile(QString::fromStdString(dir), file);
        }
        const QPixmap pixmap = ReadImage(file);
        if (pixmap.isNull()) return UIE_FILE_ERROR;
        label->setPixmap(pixmap);
        label->adjustSize();
        return 0;
    });
}
