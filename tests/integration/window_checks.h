// Checks of a laid-out window: every visible control inside its panel, no text cut off;
// for the layout tests at fixed sizes and on the screens, scales and fonts people have.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <string>
#include <vector>

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/qt_access.h"
#include "platform/ui/scrolled_panel.h"
#include "tests/integration/popup_support.h"

namespace lt::testing {

inline QWidget* MainWindow() {
    return PanelWidget(panelMain);
}

// The room a panel lays its controls out in: the panel, or the content of its scroll
// area (larger than the window on a small screen).
inline QRect ContentRect(QWidget* root) {
    const QWidget* content = lt::platform::PanelContent(root);
    return QRect(content->mapTo(root, QPoint(0, 0)), content->size());
}

inline QRect RectInMain(const QWidget* widget) {
    return QRect(widget->mapTo(MainWindow(), QPoint(0, 0)), widget->size());
}

// The panel a widget is drawn on: the nearest panel root above it.
inline const QWidget* PanelOf(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->property(lt::platform::kPanelProperty).isValid() &&
            !p->property(lt::platform::kControlProperty).isValid())
            return p;
    return nullptr;
}

// The visible controls and labels inside `root` (a panel), but not those of the panels
// shown on it, which have checks of their own.
inline std::vector<QWidget*> VisibleWidgets(QWidget* root) {
    std::vector<QWidget*> shown;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->property(lt::platform::kFreeWidgetProperty).toBool()) continue;
        if (PanelOf(w) != root) continue;
        const bool control = w->property(lt::platform::kControlProperty).isValid();
        if (control || qobject_cast<QLabel*>(w)) shown.push_back(w);
    }
    return shown;
}

inline QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

inline constexpr int kLabelGap = 8;

// Every visible control of the panel lies inside it, no text is cut off, and no two
// labels overlap.
inline void ExpectReadable(QWidget* root, const std::string& where) {
    const QRect inside = ContentRect(root);
    std::vector<std::pair<QRect, const QWidget*>> labels;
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
            EXPECT_LE(w->minimumSizeHint().height(), w->height() + 1)
                << "\"" << text.toStdString() << "\" is cut off at the bottom in "
                << w->objectName().toStdString() << " on " << where;
        }
        if (label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1)
                << "\"" << text.toStdString() << "\" is cut off on " << where;
        }
        if (label && !text.isEmpty()) {
            // Where the text is drawn (its own width from the left), with a few pixels of
            // room on either side: texts closer than that read as one.
            QRect drawn = rect;
            drawn.setWidth(std::min(rect.width(), w->sizeHint().width()));
            drawn.adjust(-kLabelGap / 2, 0, kLabelGap / 2, 0);
            for (const auto& [other, name] : labels)
                EXPECT_FALSE(drawn.intersects(other))
                    << "\"" << text.toStdString() << "\" runs into "
                    << name->objectName().toStdString() << " on " << where;
            labels.emplace_back(drawn, w);
        }
    }
}

struct SubPanel {
    int* panel;
    int toggle;
    const char* name;
};

inline const SubPanel kSubPanels[] = {
    {&panelPara1, MAIN_TOGGBTN_Para1, "PARA1"},          {&panelPara2, MAIN_TOGGBTN_Para2, "PARA2"},
    {&panelRecorder, MAIN_TOGGBTN_Recorder, "RECORDER"}, {&panelCalib, MAIN_TOGGBTN_Calib, "CALIB"},
    {&panelStats, MAIN_TOGGBTN_Stats, "STATS"},
};

// Each sub-panel as its toggle shows it, and the Connect popup with the serial and with
// the TCP fields, at the window's size now: inside the window, their content inside them
// and readable.
inline void ExpectPanelsReadableAsShown(const std::string& where) {
    for (const SubPanel& sub : kSubPanels) {
        Click(panelMain, sub.toggle);
        QApplication::processEvents();
        QWidget* root = PanelWidget(*sub.panel);
        ASSERT_TRUE(root->isVisible()) << sub.name;
        EXPECT_TRUE(ContentRect(MainWindow()).contains(RectInMain(root))) << sub.name << where;
        ExpectReadable(root, std::string(sub.name) + where);
    }
    Click(panelMain, MAIN_TOGGBTNConnect);
    QWidget* popup = PanelWidget(panelConnect);
    ASSERT_TRUE(popup->isVisible());
    for (int commType : {0, 1}) {
        Choose(panelConnect, CONNECT_DROPCommType, commType);
        QApplication::processEvents();
        EXPECT_TRUE(ContentRect(MainWindow()).contains(RectInMain(popup))) << where;
        ExpectReadable(popup, (commType ? "the Connect popup (TCP)" : "the Connect popup") + where);
    }
    Click(panelConnect, CONNECT_CBTNDiscardComSetting);
}

}  // namespace lt::testing
