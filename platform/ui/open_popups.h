// Popups that return at once and hand over the answer when the user has given it. A dialog
// shown by a control's callback inside a measuring loop would otherwise hold that loop,
// with its exchange and its recording, for as long as the dialog is open. Window-modal to
// `parent`'s window; scripted popups (platform/testing.h) answer at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace lt::platform {

struct FileRequest {
    std::string defaultDir;
    std::string defaultName;
    std::string filter;  // as FileSelectPopup's
    std::string title;
    int buttonMode = 0;  // VAL_LOAD_BUTTON ...
    std::vector<std::string> hiddenNames;
    // Dialogs of one kind open in the folder the last one was answered in; without a kind
    // given, the filter and the proposed name make it.
    std::string kind;
};

// `result` as FileSelectPopup returns it (VAL_NO_FILE_SELECTED ...), with the chosen path.
using FileAnswered = std::function<void(int result, const std::string& path)>;

void OpenFileSelectPopup(QWidget* parent, const FileRequest& request, FileAnswered answered);
void OpenConfirmPopup(QWidget* parent, const std::string& title, const std::string& message,
                      std::function<void(bool yes)> answered);
void OpenMessagePopup(QWidget* parent, const std::string& title, const std::string& message);

}  // namespace lt::platform
