#include "platform/ui/panel_loader.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QSpinBox>
#include <QUiLoader>
#include <limits>

#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_export.h"
#include "platform/graphs/graph_legend.h"
#include "platform/ui.h"
#include "platform/ui/button_keys.h"
#include "platform/ui/callbacks.h"
#include "platform/ui/numeric_display.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/scrolled_panel.h"
#include "platform/ui/text_display.h"

namespace lt::platform {

namespace {

// A plain loader silently gives a bare QWidget for the runtime's own widget classes.
class PanelUiLoader : public QUiLoader {
  public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        if (className == QLatin1String("GraphControl")) {
            auto* graph = new GraphControl(parent);
            graph->setObjectName(name);
            return graph;
        }
        if (className == QLatin1String("NumericDisplay")) {
            auto* display = new NumericDisplay(parent);
            display->setObjectName(name);
            return display;
        }
        if (className == QLatin1String("TextDisplay")) {
            auto* display = new TextDisplay(parent);
            display->setObjectName(name);
            return display;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// Item i of a ring stands for the i-th number of `itemValues` (its index without one).
void PrepareRing(QComboBox* ring) {
    const QStringList values =
        ring->property("itemValues").toString().split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < ring->count(); ++i) {
        bool ok = false;
        const int value = i < values.size() ? values[i].trimmed().toInt(&ok) : 0;
        if (!ring->itemData(i).isValid() || ok) ring->setItemData(i, ok ? value : i);
    }
}

// Designer's default range (0..99) would clip indicators; ranges come from properties.
void PrepareSpinBox(QAbstractSpinBox* spin) {
    const QVariant min = spin->property("minValue"), max = spin->property("maxValue");
    const QVariant precision = spin->property("precision");
    if (auto* box = qobject_cast<QDoubleSpinBox*>(spin)) {
        if (precision.isValid()) box->setDecimals(precision.toInt());
        if (min.isValid()) box->setMinimum(min.toDouble());
        if (max.isValid()) box->setMaximum(max.toDouble());
        if (spin->isReadOnly() && !min.isValid() && !max.isValid()) box->setRange(-1e12, 1e12);
    } else if (auto* box = qobject_cast<QSpinBox*>(spin)) {
        if (min.isValid()) box->setMinimum(min.toInt());
        if (max.isValid()) box->setMaximum(max.toInt());
        if (spin->isReadOnly() && !min.isValid() && !max.isValid())
            box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
}

void PrepareControl(QWidget* control) {
    const QSignalBlocker blocker(control);
    if (auto* ring = qobject_cast<QComboBox*>(control); ring && !ring->isEditable())
        PrepareRing(ring);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) PrepareSpinBox(spin);
}

bool InLayout(QLayout* layout, const QWidget* widget) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || InLayout(item->layout(), widget)) return true;
    }
    return false;
}

// The loader makes a panel's layout after its free-standing children (the logo, the help
// boxes), which would leave those under the laid-out controls they are meant to cover.
void RaiseFreeChildren(QWidget* root) {
    if (!root->layout()) return;
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!InLayout(root->layout(), child)) child->raise();
}

// The panels use Qt's own widgets and the two above. A loader scans and loads Designer's
// widget plugins (Qt Quick among them) as it is made, which would only slow start-up down:
// the one loader is made while no plugin folder is known.
PanelUiLoader& Loader() {
    static PanelUiLoader* const loader = [] {
        const QStringList folders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        auto* made = new PanelUiLoader;
        QCoreApplication::setLibraryPaths(folders);
        return made;
    }();
    return *loader;
}

}  // namespace

QWidget* BuildPanelWidget(QIODevice* uiFile, QString* error, QWidget* parent) {
    PanelUiLoader& loader = Loader();
    // Built in its place: moving a finished tree under a parent resolves the fonts and
    // palettes of all its controls once more.
    QWidget* root = loader.load(uiFile, parent);
    if (!root && error) *error = loader.errorString();
    if (root) {
        RaiseFreeChildren(root);
        // Controls have their places (and sizes) before the panel is first shown; a hidden
        // group box would lay out its own controls only when shown.
        if (root->layout()) root->layout()->activate();
        for (QWidget* child : root->findChildren<QWidget*>())
            if (child->layout()) child->layout()->activate();
    }
    return root;
}

int InstallPanel(QWidget* root, int parentPanel, int resourceId) {
    QWidget* parentRoot = nullptr;
    if (parentPanel != 0) {
        const Panel* parent = FindPanel(parentPanel);
        if (!parent) return UIE_BAD_HANDLE;
        parentRoot = PanelContent(parent->root);
    }
    root->hide();
    const int handle = AddPanel(root, resourceId, parentPanel);
    for (GraphControl* graph : root->findChildren<GraphControl*>()) {
        graph->configureFromProperties();
        AddGraphLegend(graph);
        AddGraphExport(graph);
    }
    for (const auto& [id, widget] : FindPanel(handle)->controls) {
        PrepareControl(widget);
        AddButtonKey(widget);
        if (!widget->property("callback").toString().isEmpty()) ConnectControlEvents(widget);
    }
    if (parentRoot) {
        if (root->parentWidget() != parentRoot) {
            const QPoint pos = root->pos();
            root->setParent(parentRoot);
            root->move(pos);
        }
        // A child panel is no window, so its layout does not hold it at its minimum: a
        // larger font would squeeze its controls instead.
        if (root->layout()) root->resize(root->size().expandedTo(root->minimumSizeHint()));
    } else {
        PutPanelInScrollArea(root);
        WatchPanelClose(root);
        AddWindowExport(root);
    }
    return handle;
}

}  // namespace lt::platform
