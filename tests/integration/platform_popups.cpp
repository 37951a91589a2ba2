// The scripted popups of the tests: answers in order, every popup recorded.
#include <gtest/gtest.h>

#include "platform/popups.h"
#include "platform/testing.h"

namespace {

using lt::testing::PopupAnswer;

// Answers are used up first in, first out, but only by popups that ask something. The message
// popup comes first and returns 0 without taking one, so the queued 1 is still there for the
// confirmation and the file answer for the file popup.
TEST(PlatformPopups, ScriptedAnswersInOrderAndALogOfEveryPopup) {
    lt::testing::ScriptPopups(true);
    lt::testing::ClearPopups();
    lt::testing::QueuePopupAnswer({1, ""});
    lt::testing::QueuePopupAnswer({VAL_NEW_FILE_SELECTED, "/tmp/RECORD.DAT"});

    EXPECT_EQ(MessagePopup("Attention !!!", "Incompatible hardware detected!"), 0);
    EXPECT_EQ(ConfirmPopup("ATTENTION!", "Overwrite ?"), 1);
    std::string path = "unchanged";
    EXPECT_EQ(
        FileSelectPopup("/tmp", "RECORD.DAT", "*.dat", "Recorder-File:", VAL_SAVE_BUTTON, &path),
        VAL_NEW_FILE_SELECTED);
    EXPECT_EQ(path, "/tmp/RECORD.DAT");
    // With the script used up: no to confirmations, nothing chosen in file popups.
    EXPECT_EQ(ConfirmPopup("ATTENTION!", "Again ?"), 0);
    path = "unchanged";
    EXPECT_EQ(FileSelectPopup("/tmp", "T-VEK-PARA.ini", "*.ini", "Load", VAL_LOAD_BUTTON, &path),
              VAL_NO_FILE_SELECTED);
    // With nothing chosen the caller's path is left as it was, not emptied.
    EXPECT_EQ(path, "unchanged");

    const auto& log = lt::testing::PopupLog();
    // One entry for each of the five popups, whether or not an answer was queued for it.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, "message");
    EXPECT_EQ(log[0].title, "Attention !!!");
    EXPECT_EQ(log[0].text, "Incompatible hardware detected!");
    EXPECT_EQ(log[1].kind, "confirm");
    EXPECT_EQ(log[1].result, 1);
    EXPECT_EQ(log[2].kind, "file");
    EXPECT_EQ(log[2].text, "RECORD.DAT");
    EXPECT_EQ(log[2].path, "/tmp/RECORD.DAT");
    EXPECT_EQ(log[3].result, 0);
    // `log` refers to the runtime's list, so it is read before this clearing.
    lt::testing::ClearPopups();
    EXPECT_TRUE(lt::testing::PopupLog().empty());
}

}  // namespace
