// The Connect popup with the keyboard only, through the real window against the emulator
// on a pseudo-terminal, in real time: a list opened, moved in and closed with Enter or
// Escape leaves the popup and the port alone; the popup's own Enter and Escape act only
// when no control takes the key; Tab goes round every control and stays in the popup;
// the keyboard is back on CONNECT when the popup closes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "connect/popup.h"
#include "connect/stored_connection.h"
#include "link/com232.h"
#include "link/identification.h"
#include "platform/testing.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace {

using namespace lt::testing;

// Frames the emulator logged so far (one a line, hex).
std::vector<std::string> LoggedFrames(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) frames.push_back(line);
    return frames;
}

QWidget* Ctrl(int control) {
    return CtrlWidget(panelConnect, control);
}

QComboBox* List(int control) {
    return qobject_cast<QComboBox*>(Ctrl(control));
}

bool ListOpen(int control) {
    return List(control)->view()->isVisible();
}

class ConnectKeyboard : public WindowOnEmulator {
  protected:
    void SetUp() override {
        WindowOnEmulator::SetUp();
        SetStoredConnection({});
        logPath = TempDir() + "/frames.log";
    }

    // Start-up on the emulator at the settings' 19200 baud, then CONNECT.
    void StartAndOpenPopup() {
        StartWindow({"--log", logPath});
        ASSERT_EQ(sensorClass, 1) << StatusLine();
        Click(panelMain, MAIN_TOGGBTNConnect);
        ASSERT_TRUE(PanelShown(panelConnect));
    }

    // A key as the user gives it: to the open list if there is one, else to the widget
    // with the keyboard, which must be in the popup.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        KeepWindowActive();
        QWidget* target = QApplication::activePopupWidget();
        if (target && target->focusWidget()) target = target->focusWidget();
        if (!target) {
            target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(PanelWidget(panelConnect)->isAncestorOf(target))
                << "the keyboard left the popup for " << target->objectName().toStdString();
        }
        QTest::keyClick(target, key, modifiers);
    }

    // The offscreen platform may activate a list's window after the list has closed; a
    // window manager gives the activation back to the window, and so does this.
    static void KeepWindowActive() {
        QWindow* window = PanelWidget(panelMain)->windowHandle();
        if (QApplication::activePopupWidget() || QGuiApplication::focusWindow() == window) return;
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }));
    }

    // Tab until `control` has the keyboard (at most once round the popup).
    static void TabTo(int control) {
        for (int i = 0; i < 20 && QApplication::focusWidget() != Ctrl(control); ++i) {
            Press(Qt::Key_Tab);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_EQ(QApplication::focusWidget(), Ctrl(control)) << "not reachable with Tab";
    }

    static void OpenList(int control) {
        Ctrl(control)->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Down, Qt::AltModifier);
        // The list's own window has the keyboard before the next key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(List(control)->view()->window()));
    }

    std::string logPath;
};

TEST_F(ConnectKeyboard, RatePickedInTheListWithEnterIsChangedWithChangeBaudrate) {
    StartAndOpenPopup();
    const std::string connected = CtrlText(panelMain, MAIN_ConnectionState);
    const size_t framesBefore = LoggedFrames(logPath).size();

    OpenList(CONNECT_DROPBaudRate);
    Press(Qt::Key_Down);  // 19200 -> 38400
    Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !ListOpen(CONNECT_DROPBaudRate); }));

    // Only the list took the key: no port reopened, no handshake at the new rate.
    EXPECT_TRUE(PanelShown(panelConnect));
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 2);
    EXPECT_EQ(connection.baudIndex, 1);
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState), connected);
    QTest::qWait(300);
    EXPECT_EQ(LoggedFrames(logPath).size(), framesBefore) << "frames went out";

    // CHANGE BAUDRATE from the keyboard: command 190 at the old rate, then the new rate.
    TabTo(CONNECT_CBTNChangeBaudRate);
    Press(Qt::Key_Return);
    EXPECT_EQ(PopupStatus(), "Baudrate-change OK!");
    EXPECT_EQ(connection.baudIndex, 2);
    EXPECT_TRUE(PanelShown(panelConnect));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedFrames(logPath).size() > framesBefore; }));
    const std::vector<std::string> frames = LoggedFrames(logPath);
    ASSERT_EQ(frames.size(), framesBefore + 1);
    EXPECT_EQ(frames.back().substr(0, 17), "00 55 00 BE 00 02") << frames.back();

    // The sensor answers at the new rate: TRY TO CONNECT with Enter identifies it.
    TabTo(CONNECT_CBTNTryToConnect);
    Press(Qt::Key_Return);
    EXPECT_EQ(sensorClass, 1) << StatusLine();
    EXPECT_EQ(CtrlText(panelMain, MAIN_ConnectionState),
              "Connected - " + Device() + " at 38400 baud");
    EXPECT_FALSE(Attr(panelConnect, CONNECT_CBTNAcceptComSetting, ATTR_DIMMED));
}

// Escape on an open list closes the list; with no list open it discards.
TEST_F(ConnectKeyboard, EscapeClosesAnOpenListBeforeThePopup) {
    StartAndOpenPopup();
    ComboBoxAddItem(panelConnect, CONNECT_ComDeviceField, Device() + " (emulator)");
    for (int control : {CONNECT_DROPCommType, CONNECT_ComDeviceField, CONNECT_DROPBaudRate}) {
        OpenList(control);
        Press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([control] { return !ListOpen(control); })) << control;
        EXPECT_TRUE(PanelShown(panelConnect)) << control;
        EXPECT_EQ(QApplication::focusWidget(), Ctrl(control));
    }
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPCommType), 0);
    EXPECT_EQ(CtrlInt(panelConnect, CONNECT_DROPBaudRate), 1);

    Press(Qt::Key_Escape);
    EXPECT_FALSE(PanelShown(panelConnect));
    EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);
}

// Tab from the first control round to it again passes every control shown, in order,
// never one behind the popup; Shift+Tab goes the same way back.
TEST_F(ConnectKeyboard, TabGoesRoundEveryControlOfThePopup) {
    StartAndOpenPopup();
    const auto round = [](Qt::KeyboardModifiers modifiers) {
        std::vector<QWidget*> seen{QApplication::focusWidget()};
        for (int i = 0; i < 30; ++i) {
            Press(Qt::Key_Tab, modifiers);
            if (::testing::Test::HasFatalFailure() || QApplication::focusWidget() == seen[0]) break;
            seen.push_back(QApplication::focusWidget());
        }
        return seen;
    };
    const auto widgets = [](std::initializer_list<int> controls) {
        std::vector<QWidget*> list;
        for (int control : controls) list.push_back(Ctrl(control));
        return list;
    };

    TabTo(CONNECT_DROPCommType);
    const std::vector<QWidget*> serial =
        widgets({CONNECT_DROPCommType, CONNECT_NUMrs232comport, CONNECT_ComDeviceField,
                 CONNECT_DROPBaudRate, CONNECT_CBTNChangeBaudRate, CONNECT_CBTNSearch,
                 CONNECT_CBTNTryToConnect, CONNECT_CBTNDiscardComSetting});  // Accept dimmed
    EXPECT_EQ(round(Qt::NoModifier), serial);
    std::vector<QWidget*> back(serial.rbegin(), serial.rend() - 1);
    back.insert(back.begin(), serial[0]);
    EXPECT_EQ(round(Qt::ShiftModifier), back);

    // Connection type TCP from the keyboard: its fields join the round.
    Press(Qt::Key_Down);
    ASSERT_EQ(connection.commType, 1);
    EXPECT_EQ(round(Qt::NoModifier),
              widgets({CONNECT_DROPCommType, CONNECT_EDITIpAdress, CONNECT_TcpPortField,
                       CONNECT_CBTNTryToConnect, CONNECT_CBTNDiscardComSetting}));
    Press(Qt::Key_Up);
    EXPECT_EQ(connection.commType, 0);
}

// However the popup closes from the keyboard, the keyboard is back on CONNECT, where it
// was when Space opened the popup, and Space opens it again from there.
TEST_F(ConnectKeyboard, ClosingThePopupGivesTheKeyboardBackToConnect) {
    StartWindow({"--log", logPath});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    QWidget* connect = CtrlWidget(panelMain, MAIN_TOGGBTNConnect);
    connect->setFocus(Qt::TabFocusReason);
    const auto openWithSpace = [connect] {
        KeepWindowActive();
        ASSERT_EQ(QApplication::focusWidget(), connect);
        QTest::keyClick(connect, Qt::Key_Space);
        ASSERT_TRUE(PanelShown(panelConnect));
        ASSERT_TRUE(PanelWidget(panelConnect)->isAncestorOf(QApplication::focusWidget()));
    };
    const struct {
        const char* how;
        std::function<void()> close;
    } closings[] = {
        {"Escape", [] { Press(Qt::Key_Escape); }},
        {"Enter on DISCARD",
         [] {
             TabTo(CONNECT_CBTNDiscardComSetting);
             Press(Qt::Key_Return);
         }},
        {"Enter on ACCEPT after a try",
         [] {
             Press(Qt::Key_Return);  // TRY TO CONNECT
             ASSERT_EQ(sensorClass, 1) << StatusLine();
             TabTo(CONNECT_CBTNAcceptComSetting);
             Press(Qt::Key_Return);
         }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.how);
        openWithSpace();
        if (HasFatalFailure()) return;
        closing.close();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(PanelShown(panelConnect));
        EXPECT_EQ(CtrlInt(panelMain, MAIN_TOGGBTNConnect), 0);
        EXPECT_EQ(QApplication::focusWidget(), connect)
            << "the keyboard went to "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
    }
}

}  // namespace
