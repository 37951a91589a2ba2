// Loading, showing and discarding panels; panel attributes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QWidget>
#include <iterator>

#include "platform/ui.h"
#include "platform/ui/callbacks.h"
#include "platform/ui/colors.h"
#include "platform/ui/control_style.h"
#include "platform/ui/frame_clock.h"
#include "platform/ui/panel_loader.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/program_files.h"
#include "platform/ui/qt_access.h"
#include "platform/ui/scrolled_panel.h"
#include "platform/ui/window_fit.h"

namespace {

std::string& ResourceDir() {
    static std::string dir;
    return dir;
}

// The binary resource file registered for the panels (one at a time).
QString& RegisteredResource() {
    static QString path;
    return path;
}

bool& RegisteredFromInstalledData() {
    static bool installed = false;
    return installed;
}

// Makes `file` the registered panel resource. A bare name is looked up through ProgramFile; a name
// with a separator is taken as a path, relative ones from the current directory. Asking again for
// the file already registered succeeds without touching the registration.
bool RegisterResourceFile(const std::string& file) {
    QString path = QString::fromStdString(file);
    bool installed = false;
    if (!path.contains('/') && !path.contains('\\')) {
        std::string dir = ResourceDir();
        // Without a set folder the program's own is used, which Qt can tell only once the
        // application object exists.
        if (dir.empty() && QCoreApplication::instance())
            dir = QCoreApplication::applicationDirPath().toStdString();
        const QString found = lt::platform::ProgramFile(QString::fromStdString(dir), path);
        // ProgramFile returns the plain joined path both when the file is there and when it is
        // nowhere, so a different result means the installed data folder.
        installed = found != QDir(QString::fromStdString(dir)).filePath(path);
        path = found;
    }
    path = QFileInfo(path).absoluteFilePath();
    if (RegisteredResource() == path) return true;
    if (!QFileInfo(path).isFile() || !QResource::registerResource(path)) return false;
    // The old file goes only after the new one is registered, so a failed load leaves the earlier
    // panels available.
    if (!RegisteredResource().isEmpty()) QResource::unregisterResource(RegisteredResource());
    RegisteredResource() = path;
    RegisteredFromInstalledData() = installed;
    return true;
}

QString PanelFileOf(int resourceId) {
    static const char* const names[] = {"calib", "connect",  "main",  "para1",
                                        "para2", "recorder", "stats", "replay"};
    // Ids count from 1: 1 gives ":/panels/calib.ui" and 8 gives ":/panels/replay.ui", while 0 and
    // 9 give an empty string that LoadPanel turns into UIE_RESOURCE_FILE. The order of the names
    // is thus part of the id scheme.
    if (resourceId < 1 || resourceId > static_cast<int>(std::size(names))) return {};
    return QStringLiteral(":/panels/%1.ui").arg(QLatin1String(names[resourceId - 1]));
}

lt::platform::Panel* PanelOrNull(int panel) {
    return lt::platform::FindPanel(panel);
}

}  // namespace

void SetResourceDir(const std::string& dir) {
    ResourceDir() = dir;
}

bool PanelsFromInstalledData() {
    return RegisteredFromInstalledData();
}

// Opens the file, builds the widget tree, checks its id and installs it as a panel. This function
// owns the tree until InstallPanel succeeds, so the failures after building delete it. An unknown
// nonzero parent is built without one and then refused by InstallPanel with UIE_BAD_HANDLE.
int LoadPanelFromUiFile(int parentPanel, const QString& uiPath, int resourceId) {
    QFile file(uiPath);
    if (!file.open(QIODevice::ReadOnly)) return UIE_RESOURCE_FILE;
    const lt::platform::Panel* parent = PanelOrNull(parentPanel);
    QWidget* root = lt::platform::BuildPanelWidget(&file, nullptr, parent ? parent->root : nullptr);
    if (!root) return UIE_RESOURCE_FILE;
    const QVariant id = root->property("resourceId");
    // A file that carries no resourceId property is accepted under any id; one that names a
    // different id is refused.
    if (id.isValid() && id.toInt() != resourceId) {
        delete root;
        return UIE_RESOURCE_FILE;
    }
    const int handle = lt::platform::InstallPanel(root, parentPanel, resourceId);
    // InstallPanel fails before it adds the panel to the table, so deleting the tree leaves no
    // entry behind.
    if (handle < 0) {
        delete root;
        return handle;
    }
    return handle;
}

int LoadPanel(int parentPanel, const std::string& file, int resourceId) {
    // Checked first, so a bad parent handle does not change which resource file is registered.
    if (parentPanel != 0 && !PanelOrNull(parentPanel)) return UIE_BAD_HANDLE;
    if (!RegisterResourceFile(file)) return UIE_RESOURCE_FILE;
    const QString uiPath = PanelFileOf(resourceId);
    if (uiPath.isEmpty()) return UIE_RESOURCE_FILE;
    return LoadPanelFromUiFile(parentPanel, uiPath, resourceId);
}

int DisplayPanel(int panel) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    // Only a hidden window is fitted; displaying one already on show leaves its geometry alone.
    if (p->root->isWindow() && p->root->isHidden()) lt::platform::FitWindowToScreen(p->root);
    p->root->show();
    if (!p->root->isWindow()) p->root->raise();
    return 0;
}

int HidePanel(int panel) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    p->root->hide();
    return 0;
}

// Gives 1 or 0, or an error for a bad handle. FrameDue takes no panel, so the handle is only
// validated and does not select a clock.
int PanelFrameDue(int panel) {
    const lt::platform::Panel* p = PanelOrNull(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    return lt::platform::FrameDue() ? 1 : 0;
}

// Removes a panel and, by recursion, the panels below it. Child entries must go before the root is
// deleted, since deleting it destroys the child widgets too.
int DiscardPanel(int panel) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    // Copied out because RemovePanel destroys the entry `p` points to.
    QWidget* root = p->root;
    // Child panels go with their parent's widgets.
    for (const int handle : lt::platform::PanelHandles()) {
        // Looked up afresh because the recursion may already have removed it. With panel 2 on 1
        // and 3 on 2, discarding 1 discards 2, which discards 3; the snapshot still lists 3, and
        // FindPanel returns nullptr for it.
        const lt::platform::Panel* child = lt::platform::FindPanel(handle);
        if (child && child->parent == panel) DiscardPanel(handle);
    }
    lt::platform::RemovePanel(panel);
    // Takes the panel off the screen at once, even when its deletion waits for the event loop.
    root->hide();
    // A callback of this panel may still be running further up the stack.
    if (lt::platform::CallbackDepth() > 0)
        root->deleteLater();
    else
        delete root;
    return 0;
}

int SetPanelPos(int panel, int top, int left) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    p->root->move(left, top);
    return 0;
}

int GetPanelAttribute(int panel, int attribute, int* value) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    QWidget* root = p->root;
    switch (attribute) {
        case ATTR_PANEL_TOP:
            *value = root->pos().y();
            return 0;
        case ATTR_PANEL_LEFT:
            *value = root->pos().x();
            return 0;
        // The room the panel's controls are laid out in, also where a small screen has
        // the window scroll over it.
        case ATTR_PANEL_WIDTH:
            *value = lt::platform::PanelContent(root)->width();
            return 0;
        case ATTR_PANEL_HEIGHT:
            *value = lt::platform::PanelContent(root)->height();
            return 0;
        // isHidden() tells the panel's own state: a child panel that was shown reads 1 even while
        // its parent is hidden.
        case ATTR_PANEL_VISIBLE:
            *value = root->isHidden() ? 0 : 1;
            return 0;
        case ATTR_PANEL_BGCOLOR:
            // A colour held in the Frame style slot comes first; the palette answers only when
            // there is none.
            if (!lt::platform::StyleValue(root, lt::platform::StyleSlot::Frame, value))
                *value = lt::platform::RgbFromColor(root->palette().color(QPalette::Window));
            return 0;
        // Asks the enclosing window, so a child panel reports the zoom of the window it sits in.
        case ATTR_WINDOW_ZOOM:
            *value = root->window()->isMaximized()   ? VAL_MAXIMIZE
                     : root->window()->isMinimized() ? VAL_MINIMIZE
                                                     : VAL_NO_ZOOM;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int SetPanelAttribute(int panel, int attribute, int value) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    QWidget* root = p->root;
    switch (attribute) {
        // Position and size change one axis at a time: top 40 on a panel at x 10, y 20 moves it to
        // x 10, y 40.
        case ATTR_PANEL_TOP:
            root->move(root->pos().x(), value);
            return 0;
        case ATTR_PANEL_LEFT:
            root->move(value, root->pos().y());
            return 0;
        case ATTR_PANEL_WIDTH:
            root->resize(value, root->height());
            return 0;
        case ATTR_PANEL_HEIGHT:
            root->resize(root->width(), value);
            return 0;
        case ATTR_PANEL_VISIBLE:
            root->setVisible(value != 0);
            return 0;
        case ATTR_PANEL_BGCOLOR:
            lt::platform::SetStyleValue(root, lt::platform::StyleSlot::Frame, value);
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int SetPanelAttribute(int panel, int attribute, const std::string& value) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    if (attribute != ATTR_PANEL_TITLE) return UIE_BAD_ATTRIBUTE;
    p->root->setWindowTitle(QString::fromStdString(value));
    return 0;
}

int SetActivePanel(int panel) {
    lt::platform::Panel* p = PanelOrNull(panel);
    if (!p) return UIE_BAD_HANDLE;
    // Only a window can be activated; a child panel is brought above its siblings instead.
    if (p->root->isWindow())
        p->root->activateWindow();
    else
        p->root->raise();
    return 0;
}

int SetActiveCtrl(int panel, int control) {
    int error = 0;
    QWidget* widget = lt::platform::ControlWidget(panel, control, &error);
    if (!widget) return error;
    widget->setFocus(Qt::OtherFocusReason);
    return 0;
}

int PanelResourceId(int panel) {
    const lt::platform::Panel* p = PanelOrNull(panel);
    return p ? p->resourceId : UIE_BAD_HANDLE;
}

QWidget* PanelWidget(int panel) {
    const lt::platform::Panel* p = PanelOrNull(panel);
    return p ? p->root.data() : nullptr;
}

QWidget* CtrlWidget(int panel, int control) {
    return lt::platform::ControlWidget(panel, control, nullptr);
}
