// The six panels load from the built resource file; every control id of the resource's
// include file names exactly one widget of the kind the logic expects; every callback a
// panel names is one the logic provides, and every one the logic provides is on a panel.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/control_ids.h"
#include "platform/ui.h"
#include "platform/ui/numeric_display.h"
#include "platform/ui/qt_access.h"

namespace {

// All panels are loaded once for the suite, and the tests compare the live widgets with tables
// expanded from LT_PANELS. One test goes from control ids to widgets and their kinds, another from
// the callback names on the widgets to the registered functions and back; the others try out
// menus, captions, readouts, run-time controls and sizes. Because the tests share the loaded
// panels, whatever one of them leaves changed is still there for the next.
struct ControlEntry {
    int resourceId;
    int id;
    const char* name;
    const char* kind;
};

// Pasting forms the id constant and stringizing the two texts: an entry (MAIN, BTNRun, Button)
// would become {MAIN, MAIN_BTNRun, "BTNRun", "Button"}.
#define LT_CONTROL_ENTRY(PANEL, Name, Kind) {PANEL, PANEL##_##Name, #Name, #Kind},
// Applies a panel's list to the entry macro. The entries of the list name their panel themselves,
// so PANEL is not used here.
#define LT_PANEL_ENTRIES(PANEL, LIST) LIST(LT_CONTROL_ENTRY)
const ControlEntry kControls[] = {LT_PANELS(LT_PANEL_ENTRIES)};
#undef LT_PANEL_ENTRIES
#undef LT_CONTROL_ENTRY

struct PanelEntry {
    int resourceId;
    const char* name;
};
// Decides which panels are loaded, and in which order. A panel whose controls are in kControls
// must be here too, or Handle() throws for it.
const PanelEntry kPanels[] = {{CALIB, "CALIB"}, {CONNECT, "CONNECT"}, {MAIN, "MAIN"},
                              {PARA1, "PARA1"}, {PARA2, "PARA2"},     {RECORDER, "RECORDER"},
                              {STATS, "STATS"}, {REPLAY, "REPLAY"}};

// The callbacks the logic provides: each must be on a panel (the logic registers them
// by these names, RegisterAllCallbacks).
std::vector<std::string> NamedCallbacks() {
    // Kept by hand and checked in both directions: a name missing here fails where a panel uses
    // it, and a surplus name fails as being on no panel.
    return {
        "CC_PANEL",
        // main panel
        "CC_BTNRun",
        "CC_BTNStop",
        "CC_BTNVideo",
        "CC_BTNData",
        "CC_BTNSend",
        "CC_BTNGet",
        "CC_BTNCompare",
        "CC_BTNRamEepromNote",
        "CC_BTNReport",
        "CC_RBTRam",
        "CC_RBTEeprom",
        "CC_RBTFile",
        "CC_ButtonReset",
        "CC_TOGGButtonZoom",
        "CC_TOGGButtonHold",
        "CC_DROProllSpan",
        "CC_GRAPHRaw",
        "CC_GRAPHVideo",
        "CC_GRAPHData",
        "CC_NEDITEdgeLeft",
        "CC_NEDITEdgeRight",
        "CC_TOGGBTNConnect",
        "CC_TOGGBTN_Para1",
        "CC_TOGGBTN_Para2",
        "CC_TOGGBTN_Recorder",
        "CC_TOGGBTN_Calib",
        "CC_TOGGBTN_Stats",
        "CC_HelpText1",
        "CC_HelpText2",
        // Para1, Para2, Calib
        "CC_DROPevalmode",
        "CC_DROPhardware",
        "CC_DROPpolarity",
        "CC_DROPaverage",
        "CC_DROPanaMode",
        "CC_DROPzoomMode",
        "CC_NEDITToleranceUP",
        "CC_NEDITToleranceLO",
        "CC_DROPtrigmode",
        "CC_DROPpowermode",
        "CC_SLIDEpower",
        "CC_SLIDEVideoThreshold",
        "CC_NUMTriggThreshold",
        "CC_NEDITTeach",
        "CC_ButtonTeach",
        "CC_BINSWopmode",
        "WriteXFLASH",
        "ReadXFLASH",
        // Recorder
        "CC_PICBTNrecfile",
        "CC_CBTNStartRecord",
        "CC_PICBTNStopRecord",
        "CC_DROPrs232mode",
        "CC_NUMsample",
        "CC_NUMinctime",
        // Statistics
        "CC_DROPstatWindow",
        "CC_NUMstatWindow",
        "CC_BTNResetStatistics",
        "CC_BTNOpenRecording",
        // Connect popup
        "CC_DROPCommType",
        "CC_NUMrs232comport",
        "CC_DROPBaudRate",
        "CC_EDITIpAdress",
        "CC_CBTNTryToConnect",
        "CC_CBTNAcceptComSetting",
        "CC_CBTNDiscardComSetting",
        "CC_CBTNChangeBaudRate",
        "CC_CBTNSearch",
        "CC_HelpText3",
    };
}

// Goes by class name and property, so the graph's class need not be declared here; inherits()
// accepts derived classes too.
bool IsGraph(QWidget* w, const char* graphKind) {
    return w->inherits("GraphControl") && w->property("graphKind").toString() == graphKind;
}

// Each label of a ring stands for an integer, listed in itemValues and repeated as the item's
// data. With three labels, "0,1,3" passes if the data are 0, 1 and 3, while "0,1" fails on the
// count and "0,1,1" on the repeated value.
bool IsRing(QWidget* w) {
    auto* ring = qobject_cast<QComboBox*>(w);
    if (!ring || ring->isEditable() || ring->count() == 0) return false;
    const QStringList values = ring->property("itemValues").toString().split(',');
    // Must come before the loop, which indexes values by the ring's count. An empty property
    // splits into one empty string, so a ring with one label gets past this line and fails at
    // toInt instead.
    if (values.size() != ring->count()) return false;
    QSet<int> seen;
    for (int i = 0; i < ring->count(); ++i) {
        bool ok = false;
        const int value = values[i].toInt(&ok);
        if (!ok || seen.contains(value) || ring->itemData(i).toInt() != value) return false;
        seen.insert(value);
    }
    return true;
}

// A line edit is decided by its read-only flag alone: an editable one is refused here and belongs
// to the kind Text.
bool IsIndicator(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->isReadOnly();
    return qobject_cast<NumericDisplay*>(w) != nullptr;
}

// What each Kind of the include file requires of its widget.
const std::map<std::string, std::function<bool(QWidget*)>>& KindChecks() {
    // Built on the first call and keyed by the kind's spelling in LT_PANELS. Where two kinds share
    // a widget class, a property separates them: a checkable push button is a Toggle and not a
    // Button, an editable combo box is a Combo and not a Ring. qobject_cast gives null for a
    // foreign class, so each check tests the pointer before using it.
    static const std::map<std::string, std::function<bool(QWidget*)>> checks = {
        {"Button",
         [](QWidget* w) {
             auto* b = qobject_cast<QPushButton*>(w);
             return b && !b->isCheckable();
         }},
        {"Toggle",
         [](QWidget* w) {
             auto* b = qobject_cast<QPushButton*>(w);
             return b && b->isCheckable();
         }},
        {"Switch", [](QWidget* w) { return qobject_cast<QCheckBox*>(w) != nullptr; }},
        {"Radio",
         [](QWidget* w) {
             auto* r = qobject_cast<QRadioButton*>(w);
             // Qt makes radio buttons of one parent exclusive by default. That must be off, so
             // that a click does not clear the siblings without the logic's doing.
             return r && !r->autoExclusive();
         }},
        {"Ring", IsRing},
        {"Numeric",
         [](QWidget* w) {
             auto* spin = qobject_cast<QAbstractSpinBox*>(w);
             // Date and time editors also derive from QAbstractSpinBox, so the concrete class is
             // checked as well.
             return spin && !spin->isReadOnly() &&
                    (qobject_cast<QSpinBox*>(w) || qobject_cast<QDoubleSpinBox*>(w));
         }},
        {"Indicator", IsIndicator},
        {"Slider", [](QWidget* w) { return qobject_cast<QSlider*>(w) != nullptr; }},
        {"Text",
         [](QWidget* w) {
             auto* e = qobject_cast<QLineEdit*>(w);
             return e && !e->isReadOnly();
         }},
        {"TextBox",
         [](QWidget* w) {
             // Plain text is required because a label's default format would render a text that
             // looks like markup instead of showing it as written.
             if (auto* l = qobject_cast<QLabel*>(w)) return l->textFormat() == Qt::PlainText;
             auto* t = qobject_cast<QPlainTextEdit*>(w);
             return t && t->isReadOnly();
         }},
        {"Combo",
         [](QWidget* w) {
             auto* c = qobject_cast<QComboBox*>(w);
             return c && c->isEditable();
         }},
        {"Graph", [](QWidget* w) { return IsGraph(w, "xy"); }},
        {"StripChart",
         [](QWidget* w) {
             // A missing property converts to 0, so it fails here just as a zero count does.
             return IsGraph(w, "strip") && w->property("numTraces").toInt() > 0 &&
                    w->property("pointsPerScreen").toInt() > 0;
         }},
        {"Picture", [](QWidget* w) { return qobject_cast<QLabel*>(w) != nullptr; }},
        {"Label", [](QWidget* w) { return qobject_cast<QLabel*>(w) != nullptr; }},
        {"Progress", [](QWidget* w) { return qobject_cast<QProgressBar*>(w) != nullptr; }},
    };
    return checks;
}

class PanelsLoad : public ::testing::Test {
  protected:
    // Loading comes last, when ids, callbacks and the resource directory are already in place. A
    // failed load does not stop the set-up: its handle is stored as it is and reported by the
    // first test.
    static void SetUpTestSuite() {
        RegisterPanelControlIds();
        RegisterAllCallbacks();
        SetResourceDir(LT_BINARY_DIR);
        for (const auto& panel : kPanels)
            handles_[panel.resourceId] = LoadPanel(0, kPanelResourceFile, panel.resourceId);
    }

    static void TearDownTestSuite() {
        // A handle of zero or below comes from a failed load, so there is no panel to discard.
        for (const auto& [resourceId, handle] : handles_)
            if (handle > 0) DiscardPanel(handle);
        handles_.clear();
    }

    // at() throws for a panel that was not loaded, where operator[] would quietly insert a handle
    // of 0.
    static int Handle(int resourceId) { return handles_.at(resourceId); }

    // Static, because the test framework makes a new fixture object for each test while the panels
    // live for the whole suite.
    static std::map<int, int> handles_;
};

std::map<int, int> PanelsLoad::handles_;

TEST_F(PanelsLoad, EveryPanelLoadsWithItsNameAndResourceId) {
    for (const auto& panel : kPanels) {
        SCOPED_TRACE(panel.name);
        // An assertion rather than an expectation, since the widget fetched with this handle is
        // dereferenced below.
        ASSERT_GT(Handle(panel.resourceId), 0);
        QWidget* root = PanelWidget(Handle(panel.resourceId));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->objectName(), panel.name);
        EXPECT_EQ(root->property("resourceId").toInt(), panel.resourceId);
        EXPECT_EQ(PanelResourceId(Handle(panel.resourceId)), panel.resourceId);
    }
}

TEST_F(PanelsLoad, EveryControlIdNamesOneWidgetOfItsKind) {
    // Ids have to be unique only within their panel: 5 on MAIN and 5 on PARA1 may coexist, while a
    // second 5 on MAIN makes insert() report false.
    std::map<int, std::set<int>> idsPerPanel;
    for (const auto& c : kControls) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.kind + ")");
        EXPECT_GE(c.id, 2);
        EXPECT_TRUE(idsPerPanel[c.resourceId].insert(c.id).second) << "duplicate id";
        EXPECT_EQ(ControlName(c.resourceId, c.id), c.name);

        QWidget* root = PanelWidget(Handle(c.resourceId));
        ASSERT_NE(root, nullptr);
        // Searches at every depth, so a namesake inside a group box is found too; with two of
        // them, a lookup by name would be ambiguous.
        EXPECT_EQ(root->findChildren<QWidget*>(c.name).size(), 1) << "name not unique";
        QWidget* w = CtrlWidget(Handle(c.resourceId), c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), c.name);
        // Controls belong to their panel (directly or inside one of its group boxes).
        EXPECT_TRUE(root->isAncestorOf(w));
        // Guards the at() that follows, which would throw for a kind without a check.
        ASSERT_EQ(KindChecks().count(c.kind), 1u) << "unknown kind";
        EXPECT_TRUE(KindChecks().at(c.kind)(w)) << "widget is a " << w->metaObject()->className();
    }
}

// OPEN RECORDING... is one action, offered by the recorder panel and the statistics view.
const std::set<std::string> kOnTwoPanels = {"CC_BTNOpenRecording"};

TEST_F(PanelsLoad, CallbacksAreRegisteredByTheLogicAndEachIsOnAPanel) {
    const std::vector<std::string> known = NamedCallbacks();
    const std::set<std::string> knownSet(known.begin(), known.end());
    std::set<std::string> used;
    for (const auto& panel : kPanels) {
        QWidget* root = PanelWidget(Handle(panel.resourceId));
        ASSERT_NE(root, nullptr);
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        // findChildren() leaves out the root, but a panel can name a callback of its own.
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            const std::string callback = w->property("callback").toString().toStdString();
            // A widget without the property yields an empty string and is passed over.
            if (callback.empty()) continue;
            SCOPED_TRACE(std::string(panel.name) + "/" + w->objectName().toStdString());
            EXPECT_TRUE(knownSet.count(callback)) << callback << " is no callback of the logic";
            EXPECT_NE(FindCallback(callback), nullptr) << callback << " is not registered";
            // insert() stands first so that the name is recorded in either case. With the operands
            // swapped, a name allowed on two panels would never enter the set, and the last loop
            // would report it as being on no panel.
            EXPECT_TRUE(used.insert(callback).second || kOnTwoPanels.count(callback))
                << callback << " named twice";
            // The logic tells controls apart by id: a control with a callback needs one.
            if (w != root) {
                EXPECT_GT(ControlId(panel.resourceId, w->objectName().toStdString()), 0);
            }
        }
    }
    // The reverse direction; it has to wait until the names of all panels are collected.
    for (const auto& name : known) {
        EXPECT_TRUE(used.count(name)) << name << " is on no panel";
    }
}

// True when a right click on `target` opens a context menu (closed again at once).
bool OpensContextMenu(QWidget* target) {
    bool opened = false;
    QTimer closer;  // runs inside a menu's own event loop, should one start
    closer.setSingleShot(true);
    // A menu can appear in two ways. If it runs its own event loop, sendEvent() does not return
    // until it closes, so this timer closes it from inside that loop. If it opens and returns at
    // once, the second look for a popup after sendEvent() finds it.
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    // Started before the event is sent, since a blocking menu would leave no later chance. At zero
    // delay it fires as soon as an event loop runs.
    closer.start(0);
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    closer.stop();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        opened = true;
        popup->close();
    }
    return opened;
}

// Right clicks belong to the callbacks (help texts): no control, nor a visible part of
// one, opens a context menu, with or without a callback.
TEST_F(PanelsLoad, NoControlOpensAContextMenu) {
    // The panels are on screen while the events are sent, as they are for a real click, and are
    // hidden again at the end.
    for (const auto& panel : kPanels) DisplayPanel(Handle(panel.resourceId));
    for (const auto& c : kControls) {
        QWidget* w = CtrlWidget(Handle(c.resourceId), c.id);
        ASSERT_NE(w, nullptr);
        // Inner widgets receive clicks in their own right: the line edit inside a spin box, for
        // instance, has a standard menu of its own.
        QList<QWidget*> parts = w->findChildren<QWidget*>();
        parts.prepend(w);
        for (QWidget* part : parts) {
            // Hidden scroll bars and closed drop-down lists cannot be clicked.
            if (part != w && !part->isVisibleTo(w)) continue;
            EXPECT_FALSE(OpensContextMenu(part))
                << c.name << " / " << part->metaObject()->className();
        }
    }
    for (const auto& panel : kPanels) HidePanel(Handle(panel.resourceId));
}

// A control's captions (labels whose buddy it is) start, dim and hide with it.
TEST_F(PanelsLoad, CaptionsFollowTheirControl) {
    int captions = 0;
    for (const auto& panel : kPanels) {
        const int handle = Handle(panel.resourceId);
        for (QLabel* caption : PanelWidget(handle)->findChildren<QLabel*>()) {
            QWidget* w = caption->buddy();
            // A label without a buddy is no caption and stands for itself.
            if (!w) continue;
            SCOPED_TRACE(caption->objectName().toStdString());
            ++captions;
            const int control = ControlId(panel.resourceId, w->objectName().toStdString());
            ASSERT_GT(control, 0);
            EXPECT_EQ(caption->isHidden(), w->isHidden());
            EXPECT_EQ(caption->isEnabled(), w->isEnabled());
            // Start values are read from the widget, because a control may start dimmed or hidden.
            // Both are then inverted and later put back. A control that starts enabled and hidden
            // gives dimmed 0 and visible 0; both attributes are set to 1, so the caption must then
            // be disabled and shown.
            const int dimmed = w->isEnabled() ? 0 : 1, visible = w->isHidden() ? 0 : 1;
            SetCtrlAttribute(handle, control, ATTR_DIMMED, 1 - dimmed);
            SetCtrlAttribute(handle, control, ATTR_VISIBLE, 1 - visible);
            EXPECT_EQ(caption->isEnabled(), dimmed == 1);
            EXPECT_EQ(caption->isHidden(), visible == 1);
            // Puts the start state back, since later tests use the same panels.
            SetCtrlAttribute(handle, control, ATTR_DIMMED, dimmed);
            SetCtrlAttribute(handle, control, ATTR_VISIBLE, visible);
        }
    }
    // Without a single buddy the loop would check nothing and still pass.
    EXPECT_GT(captions, 0);
}

// A slider's readout shows the value whether the logic set it or the user moved it.
TEST_F(PanelsLoad, SliderReadoutsFollowTheSlider) {
    int readouts = 0;
    for (const auto& panel : kPanels) {
        const int handle = Handle(panel.resourceId);
        for (QLabel* readout : PanelWidget(handle)->findChildren<QLabel*>()) {
            // The readout names its slider in this property; labels without it are skipped.
            const QString sliderName = readout->property("valueOf").toString();
            if (sliderName.isEmpty()) continue;
            SCOPED_TRACE(readout->objectName().toStdString());
            ++readouts;
            const int control = ControlId(panel.resourceId, sliderName.toStdString());
            auto* slider = qobject_cast<QSlider*>(CtrlWidget(handle, control));
            ASSERT_NE(slider, nullptr);
            // One step inside each end: a range of 0 to 100 gives 1 and 99. Such values are not
            // clamped, and neither can be confused with a readout still showing an end of the
            // range.
            const int low = slider->minimum() + 1, high = slider->maximum() - 1;
            ASSERT_EQ(SetCtrlVal(handle, control, low), 0);
            EXPECT_EQ(readout->text(), QString::number(low));
            // Bypasses SetCtrlVal, so the readout has to follow the slider itself and cannot
            // depend on an update made by that call.
            slider->setValue(high);  // as a move by the user does
            EXPECT_EQ(readout->text(), QString::number(high));
        }
    }
    // An exact count, so a readout that loses its property fails here instead of being skipped
    // unnoticed.
    EXPECT_EQ(readouts, 2);  // power and video threshold
}

// The banner's texts are text messages made at run time: each keeps fitting its text
// when the text and the font are set after it was made.
TEST_F(PanelsLoad, TextMessagesMadeAtRunTimeFitTheirText) {
    const int main = Handle(MAIN);
    // Made with an empty text, so its first size cannot fit by chance; it has to grow with the
    // later changes.
    const int id = NewTextMsgCtrl(main, 35, 300, "");
    ASSERT_GT(id, 0);
    ASSERT_EQ(SetCtrlVal(main, id, "T-VEK-LT-Zazir"), 0);
    ASSERT_EQ(SetCtrlAttribute(main, id, ATTR_TEXT_POINT_SIZE, 18), 0);
    auto* label = qobject_cast<QLabel*>(CtrlWidget(main, id));
    ASSERT_NE(label, nullptr);
    // Taken from the label after both changes, so a size kept from before the font was set is
    // measured against the new font.
    const QFontMetrics metrics(label->font());
    // The attribute's value is applied in pixels; a font set by point size would report a pixel
    // size of -1.
    EXPECT_EQ(label->font().pixelSize(), 18);
    EXPECT_GE(label->width(), metrics.horizontalAdvance("T-VEK-LT-Zazir"));
    EXPECT_GE(label->height(), metrics.height());
}

// Pictures are read as their file's suffix says, and still shown when the suffix lies.
TEST_F(PanelsLoad, PicturesShowImagesWhateverTheirSuffixSays) {
    const int main = Handle(MAIN);
    QTemporaryDir dir;
    // Unequal sides, so that swapped width and height would be noticed in the size check.
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string bmp = dir.filePath("logo.bmp").toStdString();
    const std::string mislabelled = dir.filePath("png_inside.bmp").toStdString();
    ASSERT_TRUE(image.save(QString::fromStdString(bmp), "BMP"));
    // The explicit format wins over the suffix, which puts PNG data into a file named .bmp.
    ASSERT_TRUE(image.save(QString::fromStdString(mislabelled), "PNG"));
    for (const std::string& file : {bmp, mislabelled}) {
        SCOPED_TRACE(file);
        const int id = NewPictureCtrl(main, 10, 10);
        ASSERT_EQ(DisplayImageFile(main, id, file), 0);
        auto* label = qobject_cast<QLabel*>(CtrlWidget(main, id));
        ASSERT_NE(label, nullptr);
        // Taken from the label's pixmap, so the picture must be kept at its own size and not
        // scaled to the control.
        const QImage shown = label->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(12, 7));
        // One inner pixel is enough because the image has a single colour, and the exact
        // comparison holds because both formats are lossless.
        EXPECT_EQ(shown.pixelColor(5, 3), QColor(Qt::red));
    }
    // A wrong suffix is tolerated, but a missing file has to come back as an error code.
    const int id = NewPictureCtrl(main, 10, 10);
    EXPECT_EQ(DisplayImageFile(main, id, dir.filePath("missing.bmp").toStdString()),
              UIE_FILE_ERROR);
}

TEST_F(PanelsLoad, ChildPanelsShareOneSizeAndFitTheMainPanel) {
    QWidget* main = PanelWidget(Handle(MAIN));
    ASSERT_NE(main, nullptr);
    EXPECT_LE(main->width(), 1270);
    EXPECT_LE(main->height(), 760);
    // PARA1 serves as the measure for the others, so the test needs no fixed child size. The
    // Connect popup is left out of that comparison and only has to fit.
    const QSize childSize = PanelWidget(Handle(PARA1))->size();
    for (int id : {PARA1, PARA2, RECORDER, CALIB, STATS}) {
        EXPECT_EQ(PanelWidget(Handle(id))->size(), childSize) << id;
    }
    // Child panels sit at top 105, left 8; the Connect popup at 278, 336.
    EXPECT_TRUE(main->rect().contains(QRect(QPoint(8, 105), childSize)));
    // QPoint takes x before y, so top 278, left 336 is written (336, 278). The whole rectangle
    // must lie inside: in a main panel of 1270 by 760 the popup could be at most 934 wide and 482
    // high.
    EXPECT_TRUE(
        main->rect().contains(QRect(QPoint(336, 278), PanelWidget(Handle(CONNECT))->size())));
}

}  // namespace
