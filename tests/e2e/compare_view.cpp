// COMPARE and the RAM-against-EEPROM note through the real window on the emulator over a
// pseudo-terminal: a value sent to RAM alone is told on the main panel and listed in the
// view, SEND to EEPROM clears the note, a file's values are compared with RAM and taken
// into the panels, and the close asks once in a real question box answered by keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <string>
#include <vector>

#include "connect/connection_state.h"
#include "tests/integration/identify_support.h"
#include "tests/integration/popup_support.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

constexpr const char* kOneValueNote =
    "RAM differs from EEPROM: 1 value. SEND to EEPROM keeps them.";

QDialog* CompareView() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "CompareView" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

template <typename T>
T* InView(const char* name) {
    QDialog* view = CompareView();
    return view ? view->findChild<T*>(name) : nullptr;
}

QTableWidget* Table() {
    return InView<QTableWidget>("CompareTable");
}

// Each row shown: the mark, the name and the cells, joined by " | ".
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    QTableWidget* table = Table();
    if (!table) return rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            if (c != 2) cells << table->item(r, c)->text();  // the unit column left out
        rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
}

// A check box of the view as the user clicks it.
void ClickInView(const char* name) {
    QWidget* box = InView<QWidget>(name);
    ASSERT_NE(box, nullptr) << name;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Ctrl+D as the window gets it from the keyboard; the button it presses opens the view a
// moment later, as a click shown on screen.
void PressCtrlD() {
    QWidget* window = PanelWidget(panelMain)->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return CompareView() != nullptr; }, 3000));
}

std::string Note() {
    std::string text;
    GetCtrlAttribute(panelMain, MAIN_RamEepromNote, ATTR_LABEL_TEXT, &text);
    return text;
}

class CompareViewFlow : public WindowOnEmulator {
  protected:
    std::string Log() const { return dir_ + "/frames.log"; }

    // Frames of `command` (hex, "03" EEPROM write) the sensor has received.
    int Frames(const char* command) const {
        QFile log(QString::fromStdString(Log()));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        return static_cast<int>(log.readAll().count(QByteArray("00 55 00 ") + command));
    }

    // The teach value typed into its field, as the user edits it.
    static void TypeTeachValue(const char* value) {
        Click(panelMain, MAIN_TOGGBTN_Para2);
        QWidget* teach = CtrlWidget(panelPara2, PARA2_NEDITTeach);
        teach->setFocus();
        QTest::keyClick(teach, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(teach, value);
        QTest::keyClick(teach, Qt::Key_Tab);
    }

    static void SendTo(int radio) {
        Click(panelMain, radio);
        Click(panelMain, MAIN_BTNSend);
    }

    // A value sent to RAM alone.
    void SendTeachValueToRam() {
        StartWindow({"--log", Log()});
        ASSERT_EQ(sensorClass, 1) << StatusLine();
        EXPECT_FALSE(Shown(panelMain, MAIN_RamEepromNote)) << "RAM and EEPROM agree at start";
        TypeTeachValue("1500");
        SendTo(MAIN_RBTRam);
    }

    std::string dir_ = TempDir();
};

TEST_F(CompareViewFlow, ARamOnlySendIsToldListedAndClearedByTheEepromSend) {
    SendTeachValueToRam();
    EXPECT_TRUE(Shown(panelMain, MAIN_RamEepromNote));
    EXPECT_EQ(Note(), kOneValueNote);

    // The note's click: RAM against EEPROM, differences only.
    Click(panelMain, MAIN_RamEepromNote);
    ASSERT_NE(CompareView(), nullptr);
    EXPECT_EQ(Rows(), std::vector<std::string>{"≠ | [PARA0] Teach-Value | 1500 | 2048"});
    CompareView()->close();

    // Ctrl+D: the panels, RAM and EEPROM, every row; "differences only" as the user ticks it.
    PressCtrlD();
    ASSERT_NE(CompareView(), nullptr);
    EXPECT_EQ(Rows().size(), 28u);
    ClickInView("DifferencesOnly");
    EXPECT_EQ(Rows(), std::vector<std::string>{"≠ | [PARA0] Teach-Value | 1500 | 1500 | 2048"});

    SendTo(MAIN_RBTEeprom);
    EXPECT_FALSE(Shown(panelMain, MAIN_RamEepromNote));
    EXPECT_EQ(Rows(), std::vector<std::string>{}) << "the open view follows the send";
    CompareView()->close();
    CloseCom(connection.comPort);
}

TEST_F(CompareViewFlow, AFileIsComparedWithRamAndItsValueTakenIntoThePanels) {
    StartWindow({"--log", Log()});
    ASSERT_EQ(sensorClass, 1) << StatusLine();
    const std::string file = dir_ + "/two.ini";
    std::ofstream(file) << "[PARA0]\nPower = 600\nTeach-Value = 1000\nAverage = 2\n";

    PressCtrlD();
    ASSERT_NE(CompareView(), nullptr);
    ClickInView("Source0");             // the panels off
    ClickInView("Source2");             // EEPROM off
    TypeIntoNextFileDialog("two.ini");  // the dialog opens in the data folder, the test's
    ClickInView("Source3");             // the file, chosen in Qt's own dialog
    ClickInView("DifferencesOnly");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"≠ | [PARA0] Power | 500 | 600",
                                                "≠ | [PARA0] Teach-Value | 2048 | 1000"}));

    // The file's teach value into the panels, then SEND to RAM as any edit.
    QTableWidget* table = Table();
    table->setFocus();
    table->setCurrentCell(1, 4);  // the file's column
    QTest::mouseClick(InView<QPushButton>("TakeIntoPanels"), Qt::LeftButton);
    EXPECT_EQ(CtrlInt(panelPara2, PARA2_NEDITTeach), 1000);
    SendTo(MAIN_RBTRam);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"≠ | [PARA0] Power | 500 | 600"}));
    EXPECT_EQ(Note(), kOneValueNote);
    CompareView()->close();
    CloseCom(connection.comPort);
}

TEST_F(CompareViewFlow, ClosingWithRamUnsavedAsksOnceAndWritesEepromWhenTold) {
    SendTeachValueToRam();
    ASSERT_EQ(Note(), kOneValueNote);
    ScriptPopups(false);
    QWidget* window = PanelWidget(panelMain)->window();

    // The question as it comes, answered by keys: Escape cancels, Return takes the
    // default, "Write to EEPROM".
    std::vector<std::string> asked;
    auto answerWith = [&](Qt::Key key) {
        When(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
            [&asked, key] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                asked.push_back(box->text().toStdString());
                QTest::keyClick(box, key);
            });
    };
    answerWith(Qt::Key_Escape);
    window->close();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("RAM differs from EEPROM: 1 value"), std::string::npos) << asked[0];
    EXPECT_FALSE(linkClosing) << "cancelled: the program goes on";
    EXPECT_EQ(Frames("03"), 0);

    answerWith(Qt::Key_Return);
    window->close();
    EXPECT_EQ(asked.size(), 2u) << "once for this close too";
    EXPECT_EQ(Frames("03"), 2) << "both blocks written to EEPROM";
    EXPECT_TRUE(linkClosing) << "closed";
}

}  // namespace
}  // namespace lt::testing
