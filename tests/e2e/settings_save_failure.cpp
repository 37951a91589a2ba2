// A settings save that fails at the window's close asks, in the real question box, to try
// again or close without saving, naming the file and the reason; the window on the
// emulator through a pseudo-terminal.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>
#include <filesystem>
#include <string>

#include "link/link_state.h"
#include "platform/ui/qt_access.h"
#include "tests/support/window_on_emulator.h"

namespace lt::testing {
namespace {

using SettingsSaveFailure = WindowOnEmulator;

TEST_F(SettingsSaveFailure, TheCloseAsksWithTheReasonAndNoClosesWithoutSaving) {
    StartWindow({});
    // A folder where the settings file belongs: the save cannot replace it.
    std::filesystem::create_directory(settingsPath);
    std::string question;
    AnswerNextQuestion(QMessageBox::No, &question);

    PanelWidget(panelMain)->close();

    EXPECT_NE(question.find("could not be saved"), std::string::npos) << question;
    EXPECT_NE(question.find(settingsPath), std::string::npos) << question;
    EXPECT_NE(question.find("may not be written"), std::string::npos) << question;
    EXPECT_TRUE(std::filesystem::is_directory(settingsPath));
    DiscardAllPanels();
}

}  // namespace
}  // namespace lt::testing
