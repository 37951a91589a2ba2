// The real window on the emulator on a pseudo-terminal, in real time: start-up as the
// program makes it with --device, then the user's clicks by QTest, real question boxes
// answered by a click on their buttons and Qt's own file dialogs driven with keys.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/bench_support.h"
#include "platform/testing.h"
#include "platform/ui/qt_access.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {

class WindowOnEmulator : public AppFixture {
  protected:
    void SetUp() override {
        openPortInSetUp = false;
        AppFixture::SetUp();
        UseRealClock();
    }

    // The emulator with `args` (beside --pty) and the window on its device, the sensor
    // identified at start-up.
    void StartWindow(std::vector<std::string> args) {
        args.insert(args.begin(), "--pty");
        emulator_ = std::make_unique<bench::EmulatorProcess>(std::move(args));
        ASSERT_FALSE(emulator_->device().empty());
        StartWindowOn(emulator_->device());
    }

    // Start-up as the program makes it with --device `device`, the window active.
    static void StartWindowOn(const std::string& device) {
        ProgramOptions options;
        options.device = device;
        ASSERT_TRUE(StartUp(options));
        QWidget* window = PanelWidget(panelMain);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    const std::string& Device() const { return emulator_->device(); }

    // The next question box the program shows (popups not scripted) is answered with
    // `button`; its text lands in *text.
    void AnswerNextQuestion(QMessageBox::StandardButton button, std::string* text) {
        ScriptPopups(false);
        auto timer = std::make_unique<QTimer>();
        QTimer* t = timer.get();
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, [t, button, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) return;
            t->stop();
            *text = box->text().toStdString();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        t->start();
        questions_.push_back(std::move(timer));
    }

    // The next file dialog (Qt's own) gets `name` typed over its name field, then Return.
    void TypeIntoNextFileDialog(const QString& name) {
        ShowRealFileDialogs(true);
        When(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [name] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, name);
                QTest::keyClick(edit, Qt::Key_Return);
            });
    }

    void TearDown() override {
        ShowRealFileDialogs(false);
        ScriptPopups(true);
        AppFixture::TearDown();
    }

  private:
    std::unique_ptr<bench::EmulatorProcess> emulator_;
    std::vector<std::unique_ptr<QTimer>> questions_;
};

}  // namespace lt::testing
