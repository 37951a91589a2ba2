// The main window on screens people have: everything inside, nothing clipped, the graphs
// taking the room there is; also at a system font one step larger.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>

#include "app/startup.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/qt_access.h"
#include "tests/integration/popup_support.h"
#include "tests/support/app_fixture.h"

using namespace lt::testing;

namespace {

// Window sizes inside the frame: what a 1366x768 laptop leaves for a window, and a
// full-HD screen with the window maximised.
const QSize kLaptop(1340, 650);
const QSize kFullHd(1920, 1050);

QWidget* Main() {
    return PanelWidget(panelMain);
}

void ShowAt(const QSize& size) {
    QWidget* main = Main();
    main->resize(size);
    main->layout()->activate();
    QApplication::processEvents();
}

QRect RectInMain(const QWidget* widget) {
    return QRect(widget->mapTo(Main(), QPoint(0, 0)), widget->size());
}

// The panel a widget is drawn on: the nearest panel root above it.
const QWidget* PanelOf(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->property(lt::platform::kPanelProperty).isValid() &&
            !p->property(lt::platform::kControlProperty).isValid())
            return p;
    return nullptr;
}

// The visible controls and labels inside `root` (a panel), but not those of the panels
// shown on it, which have checks of their own.
std::vector<QWidget*> VisibleWidgets(QWidget* root) {
    std::vector<QWidget*> shown;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->property(lt::platform::kFreeWidgetProperty).toBool()) continue;
        if (PanelOf(w) != root) continue;
        const bool control = w->property(lt::platform::kControlProperty).isValid();
        if (control || qobject_cast<QLabel*>(w)) shown.push_back(w);
    }
    return shown;
}

QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

// Every visible control of the panel lies inside it, and no text is cut off.
void ExpectReadable(QWidget* root, const std::string& where) {
    const QRect inside = root->rect();
    for (QWidget* w : VisibleWidgets(root)) {
        const QRect rect(w->mapTo(root, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(rect))
            << w->objectName().toStdString() << " lies outside " << where;
        // Text wider than its widget is cut off.
        const QString text = TextOf(w);
        const auto* label = qobject_cast<const QLabel*>(w);
        if (!text.isEmpty() && !(label && label->wordWrap())) {
            EXPECT_LE(w->sizeHint().width(), w->width() + 1)
                << "\"" << text.toStdString() << "\" is clipped in "
                << w->objectName().toStdString() << " on " << where;
        }
        if (label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1)
                << "\"" << text.toStdString() << "\" is cut off on " << where;
        }
    }
}

void ExpectFits(const QSize& size) {
    ShowAt(size);
    ASSERT_GE(Main()->width(), 1);
    EXPECT_LE(Main()->minimumSizeHint().width(), size.width());
    EXPECT_LE(Main()->minimumSizeHint().height(), size.height());
    ExpectReadable(Main(), "the main window at " + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()));
}

struct SubPanel {
    int* panel;
    int toggle;
    const char* name;
};

const SubPanel kSubPanels[] = {
    {&panelPara1, MAIN_TOGGBTN_Para1, "PARA1"},
    {&panelPara2, MAIN_TOGGBTN_Para2, "PARA2"},
    {&panelRecorder, MAIN_TOGGBTN_Recorder, "RECORDER"},
    {&panelCalib, MAIN_TOGGBTN_Calib, "CALIB"},
};

// Each sub-panel as its toggle shows it, and the Connect popup with the serial and with
// the TCP fields: inside the window, their content inside them and readable.
void ExpectPanelsReadable(const QSize& size) {
    ShowAt(size);
    for (const SubPanel& sub : kSubPanels) {
        Click(panelMain, sub.toggle);
        QApplication::processEvents();
        QWidget* root = PanelWidget(*sub.panel);
        ASSERT_TRUE(root->isVisible()) << sub.name;
        EXPECT_TRUE(Main()->rect().contains(RectInMain(root))) << sub.name;
        ExpectReadable(root, sub.name);
    }
    Click(panelMain, MAIN_TOGGBTNConnect);
    QWidget* popup = PanelWidget(panelConnect);
    ASSERT_TRUE(popup->isVisible());
    for (int commType : {0, 1}) {
        Choose(panelConnect, CONNECT_DROPCommType, commType);
        QApplication::processEvents();
        EXPECT_TRUE(Main()->rect().contains(RectInMain(popup)));
        ExpectReadable(popup, commType ? "the Connect popup (TCP)" : "the Connect popup");
    }
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
}

// The sub-panels are panels of their own, placed over the space the main panel keeps for
// them: they cover nothing of the main panel's.
void ExpectSubPanelsCoverNothing() {
    for (const QSize& size : {kLaptop, kFullHd}) {
        ShowAt(size);
        for (const SubPanel& sub : kSubPanels) {
            const QRect rect = RectInMain(PanelWidget(*sub.panel));
            EXPECT_TRUE(Main()->rect().contains(rect)) << sub.name;
            for (QWidget* w : VisibleWidgets(Main())) {
                if (w->objectName().startsWith("HelpBox")) continue;
                EXPECT_FALSE(rect.intersects(RectInMain(w)))
                    << sub.name << " covers " << w->objectName().toStdString();
            }
        }
    }
}

class WindowLayout : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowStartupPanels();
    }
};

TEST_F(WindowLayout, FitsALaptopScreen) {
    ExpectFits(kLaptop);
}

TEST_F(WindowLayout, FitsAFullHdScreen) {
    ExpectFits(kFullHd);
}

TEST_F(WindowLayout, SubPanelsAndConnectPopupAreReadable) {
    ExpectPanelsReadable(kLaptop);
    ExpectPanelsReadable(kFullHd);
}

TEST_F(WindowLayout, GraphsTakeTheRoomOfALargerWindow) {
    ShowAt(kLaptop);
    const QSize roll = CtrlWidget(panelMain, MAIN_RollGraph)->size();
    const QSize line = CtrlWidget(panelMain, MAIN_LineGraph)->size();
    ShowAt(kFullHd);
    const QSize rollBig = CtrlWidget(panelMain, MAIN_RollGraph)->size();
    const QSize lineBig = CtrlWidget(panelMain, MAIN_LineGraph)->size();
    EXPECT_GT(rollBig.width(), roll.width() + 400);
    EXPECT_GT(rollBig.height(), roll.height() + 150);
    EXPECT_GT(lineBig.width(), line.width() + 400);
    EXPECT_GT(lineBig.height(), line.height() + 100);
}

TEST_F(WindowLayout, SubPanelsCoverNoControlOfTheMainPanel) {
    ExpectSubPanelsCoverNothing();
}

// Larger system text: one step above the default font, as many users have it, and three
// steps, where fixed places would cut labels off.
class LargerFont : public AppFixture, public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        original_ = QApplication::font();
        QFont larger = original_;
        larger.setPointSizeF(original_.pointSizeF() + GetParam());
        QApplication::setFont(larger);
        AppFixture::SetUp();
        ShowStartupPanels();
    }
    void TearDown() override {
        AppFixture::TearDown();
        QApplication::setFont(original_);
    }

  private:
    QFont original_;
};

TEST_P(LargerFont, NothingIsClippedOnALaptopScreen) {
    ExpectFits(kLaptop);
}

TEST_P(LargerFont, SubPanelsAndConnectPopupAreReadable) {
    ExpectPanelsReadable(kLaptop);
    ExpectSubPanelsCoverNothing();
}

INSTANTIATE_TEST_SUITE_P(Points, LargerFont, ::testing::Values(1.0, 3.0));

}  // namespace
