// The popups of a program without a window: messages go to standard error, the command
// has chosen the answers beforehand.
#include <cstdio>
#include <filesystem>

#include "platform/popups.h"
#include "tools/lt_cli/cli.h"

namespace {

std::string filePath;
bool confirmYes = true;

// A message's lines on one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

namespace cli {

void AnswerFilePopups(const std::string& path) {
    filePath = path;
}

void AnswerConfirmations(bool yes) {
    confirmYes = yes;
}

}  // namespace cli

int MessagePopup(const std::string& title, const std::string& message) {
    std::fprintf(stderr, "lt-cli: %s %s\n", OneLine(title).c_str(), OneLine(message).c_str());
    return 0;
}

int ConfirmPopup(const std::string& title, const std::string& message) {
    std::fprintf(stderr, "lt-cli: %s %s %s\n", OneLine(title).c_str(), OneLine(message).c_str(),
                 confirmYes ? "yes" : "no");
    return confirmYes ? 1 : 0;
}

// No command closes the window's panels: nobody to answer.
int GenericMessagePopup(const std::string& title, const std::string& message,
                        const std::vector<std::string>&, int) {
    std::fprintf(stderr, "lt-cli: %s %s\n", OneLine(title).c_str(), OneLine(message).c_str());
    return 0;
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    std::string* path) {
    return FileSelectPopup(defaultDir, defaultName, filter, title, buttonMode, {}, path);
}

// The command's path, as the user would have typed it into the dialog.
int FileSelectPopup(const std::string&, const std::string&, const std::string&, const std::string&,
                    int buttonMode, const std::vector<std::string>&, std::string* path) {
    if (filePath.empty()) return VAL_NO_FILE_SELECTED;
    // A FIFO or a folder by that name is chosen as the user would choose it: the load
    // then says why it is no file, rather than the command leaving without a word.
    std::error_code error;
    const bool exists = std::filesystem::exists(filePath, error);
    if (!exists && buttonMode == VAL_LOAD_BUTTON) return VAL_NO_FILE_SELECTED;
    *path = filePath;
    return exists ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}
