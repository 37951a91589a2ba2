/*
 * Saves a graph as a PNG picture or its data as CSV, and a whole window as PNG. A click or
 * shortcut leads to AskExportPath(), which opens the dialogs, returns at once and later runs a
 * callback with the path; the callback calls the matching Save function and Report() shows a
 * message if that failed. The Save functions ask nothing and return whether they succeeded. They
 * bring graphs up to date first, because a graph can hold data it has not drawn yet.
 */
#include "platform/graphs/graph_export.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QShortcut>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/default_folders.h"
#include "platform/graphs/corner_pin.h"
#include "platform/graphs/graph_control.h"
#include "platform/graphs/graph_legend.h"
#include "platform/graphs/graph_palette.h"
#include "platform/graphs/graph_table.h"
#include "platform/graphs/save_icon.h"
#include "platform/popups.h"
#include "platform/ui/open_popups.h"
#include "platform/ui/panel_registry.h"

namespace lt::platform {

namespace {

// In pixels; size and inset also set the least right margin of the plot area in MakeSaveButton().
constexpr int kButtonSize = 22;
constexpr int kButtonInset = 3;

QString CsvField(QString text) {
    // A comma, quote or line break would end the field early, so such text is quoted and its own
    // quotes doubled: a "b", c becomes "a ""b"", c".
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n')) return text;
    return '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
}

QString Number(double value) {
    // The fewest digits that read back as the same double, with a point as the decimal sign
    // whatever the system's locale, so a number never splits into two fields.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void WriteTable(const GraphTable& table, QTextStream& out) {
    QStringList titles;
    for (const QString& title : table.titles) titles << CsvField(title);
    out << titles.join(',') << "\r\n";
    for (const GraphTable::Row& row : table.rows) {
        out << Number(row.x);
        for (const std::optional<double>& value : row.values) {
            // The comma is written even for a missing value, which keeps later values in their
            // columns: x 2 with nothing and then 5 gives "2,,5".
            out << ',';
            if (value) out << Number(*value);
        }
        out << "\r\n";
    }
}

// Asks where to save (PNG unless the name ends in .csv) and, for a file that is there,
// whether to replace it; then `save` runs with the path, while `owner` is still there.
// The dialogs return at once: a measuring loop under the click that opened them keeps
// its pace while they are open.
void AskExportPath(QWidget* owner, const QString& title, const QString& name, const char* filter,
                   std::function<void(const QString&)> save) {
    const QFileInfo start(DefaultExportPath(name, QStringLiteral("png")));
    // Graphs and the window are saved to the same place: one kind of file.
    const FileRequest request{start.path().toStdString(),
                              start.fileName().toStdString(),
                              filter,
                              title.toStdString(),
                              VAL_SAVE_BUTTON,
                              {},
                              "exports"};
    // The owner may be deleted while a dialog is open; this pointer then turns null.
    const QPointer<QWidget> alive(owner);
    OpenFileSelectPopup(owner->window(), request,
                        [alive, title, save](int result, const std::string& chosen) {
                            // `save` holds a plain pointer to the same widget, so it may run only
                            // after this check.
                            if (!alive || result == VAL_NO_FILE_SELECTED) return;
                            QString path = QString::fromStdString(chosen);
                            // Done before looking for an existing file, so that the question is
                            // about the file really written: "run1" becomes "run1.png", while
                            // "scan.v2" already has a suffix and stays.
                            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
                            if (!QFileInfo::exists(path)) {
                                save(path);
                                return;
                            }
                            OpenConfirmPopup(alive->window(), title.toStdString(),
                                             "Overwrite existing file?\n" + path.toStdString(),
                                             [alive, path, save](bool yes) {
                                                 // Checked again, because the owner can also go away
                                                 // while this second popup is open.
                                                 if (yes && alive) save(path);
                                             });
                        });
}

void Report(QWidget* owner, const QString& title, bool saved, const QString& path) {
    if (!saved)
        OpenMessagePopup(owner->window(), title.toStdString(),
                         "Could not write " + path.toStdString());
}

void ExportGraph(GraphControl* graph) {
    const QString title = QStringLiteral("Save graph");
    AskExportPath(
        graph, title, graph->objectName(), "*.png;*.csv", [graph, title](const QString& path) {
            // "Data.CSV" counts as a table too; a name with any other suffix gets a PNG picture.
            const bool csv =
                QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
            Report(graph, title, csv ? SaveGraphCsv(graph, path) : SaveGraphPng(graph, path), path);
        });
}

void ExportWindow(QWidget* window) {
    const QString title = QStringLiteral("Save window");
    AskExportPath(window, title, QStringLiteral("Window"), "*.png",
                  [window, title](const QString& path) {
                      Report(window, title, SaveWindowPng(window, path), path);
                  });
}

// A button over the graph's top right corner; not part of the graph as a control. Its icon
// is in the colour for the graph's background.
QToolButton* MakeSaveButton(GraphControl* graph) {
    auto* button = new QToolButton(graph);
    const auto showIcon = [button, graph] {
        button->setIcon(SaveIcon(GraphColoursOf(graph->palette()).saveIcon));
    };
    showIcon();
    // The icon's colour is taken from the palette when it is drawn, so it has to be made again
    // after a change of theme.
    WhenPaletteChanges(graph, button, showIcon);
    button->setProperty(kFreeWidgetProperty, true);
    button->setAutoRaise(true);
    // A click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(
        QStringLiteral("Save this graph as a PNG picture or its data as CSV (Ctrl+S)"));
    button->resize(kButtonSize, kButtonSize);
    new CornerPin(button, kButtonInset, kButtonInset);
    button->show();
    // The data never runs under the button (nor the pixel the data's clip may spill):
    // redrawing the data leaves the button alone.
    QCPAxisRect* area = graph->axisRect();
    QMargins least = area->minimumMargins();
    // At least 22 + 3 + 2 = 27 pixels; a wider margin set before is kept, and the other three
    // sides are unchanged.
    least.setRight(std::max(least.right(), kButtonSize + kButtonInset + 2));
    area->setMinimumMargins(least);
    QObject::connect(button, &QToolButton::clicked, graph, [graph] { ExportGraph(graph); });
    return button;
}

}  // namespace

bool SaveGraphPng(GraphControl* graph, const QString& path) {
    graph->replotNow();
    const double ratio = graph->devicePixelRatioF();
    // Zero width and height mean the widget's present size, scaled by the ratio: 400 x 300 at
    // ratio 2 gives 800 x 600 pixels.
    QPixmap picture = graph->toPixmap(0, 0, ratio);
    // Lets the painter below count in widget units, so that the legend lands at its place and size
    // on screen.
    picture.setDevicePixelRatio(ratio);
    // The legend is a widget of its own, which the plot's picture does not contain.
    if (QWidget* legend = GraphLegend(graph)) {
        QPainter painter(&picture);
        legend->render(&painter, legend->pos());
    }
    return picture.save(path, "PNG");
}

bool SaveGraphCsv(GraphControl* graph, const QString& path) {
    if (graph->replotPending()) graph->replotNow();
    // Writes to a temporary file that takes the place of `path` only on commit, so a failed save
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    WriteTable(TableOf(graph), out);
    // The stream buffers its text: it must reach the file before the status is read and the file
    // committed.
    out.flush();
    // After a stream error commit() is not called, and the temporary file is dropped with `file`.
    return out.status() == QTextStream::Ok && file.commit();
}

bool SaveWindowPng(QWidget* window, const QString& path) {
    // Graphs hold the picture of their last redraw: the data given since is drawn first.
    for (GraphControl* graph : window->findChildren<GraphControl*>())
        if (graph->replotPending()) graph->replotNow();
    return window->grab().save(path, "PNG");
}

QString DefaultExportPath(const QString& name, const QString& suffix) {
    // Hyphens in the time, since Windows allows no colon in a file name. Two calls within one
    // second give the same name.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    return QDir(QString::fromStdString(DefaultDataDir()))
        .filePath(QStringLiteral("%1_%2.%3").arg(name, stamp, suffix));
}

void AddGraphExport(GraphControl* graph) {
    MakeSaveButton(graph);
    // The shortcut below works only while the graph itself has the keyboard, so the graph must be
    // able to take the focus by click or Tab. This also keeps Ctrl+S apart between several graphs
    // in one window.
    graph->setFocusPolicy(Qt::StrongFocus);
    auto* save = new QShortcut(QKeySequence::Save, graph);
    save->setContext(Qt::WidgetShortcut);
    QObject::connect(save, &QShortcut::activated, graph, [graph] { ExportGraph(graph); });
}

void AddWindowExport(QWidget* window) {
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
    // Works wherever the focus is in the window. Call this once for each window: Qt runs neither
    // of two equal shortcuts as activated, but reports them as ambiguous.
    save->setContext(Qt::WindowShortcut);
    QObject::connect(save, &QShortcut::activated, window, [window] { ExportWindow(window); });
}

}  // namespace lt::platform
