// Popups answer at once: confirmations with the answer the harness chose, file popups
// with the default name in the default folder (an existing file, or a new name where
// the popup takes new names).
#include "fuzz/runtime/fake_runtime.h"
#include "platform/files.h"
#include "platform/popups.h"

namespace {

int confirmAnswer = 1;
int popupCount = 0;

}  // namespace

namespace lt::fuzz {

void SetConfirmAnswer(int answer) {
    confirmAnswer = answer;
}

int PopupCount() {
    return popupCount;
}

void ResetPopups() {
    confirmAnswer = 1;
    popupCount = 0;
}

}  // namespace lt::fuzz

int MessagePopup(const std::string&, const std::string&) {
    ++popupCount;
    return 0;
}

int ConfirmPopup(const std::string&, const std::string&) {
    ++popupCount;
    return confirmAnswer;
}

// The first answer for a yes, the last for a no.
int GenericMessagePopup(const std::string&, const std::string&,
                        const std::vector<std::string>& buttons, int) {
    ++popupCount;
    return confirmAnswer ? 1 : static_cast<int>(buttons.size());
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    std::string* path) {
    return FileSelectPopup(defaultDir, defaultName, filter, title, buttonMode, {}, path);
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string&, const std::string&, int buttonMode,
                    const std::vector<std::string>&, std::string* path) {
    ++popupCount;
    const std::string chosen = MakePathname(defaultDir, defaultName);
    long size = 0;
    const bool exists = GetFileInfo(chosen, &size) == 1;
    if (!exists && buttonMode == VAL_LOAD_BUTTON) return VAL_NO_FILE_SELECTED;
    *path = chosen;
    return exists ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}
