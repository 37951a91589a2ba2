// The popup service: Qt dialogs, or in tests a scripted responder that answers in order
// and records every popup.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <deque>

#include "platform/popups.h"
#include "platform/testing.h"

namespace {

struct Script {
    bool on = false;
    std::deque<lt::testing::PopupAnswer> answers;
    std::vector<lt::testing::PopupRecord> log;
};

Script& Scripted() {
    static Script script;
    return script;
}

lt::testing::PopupAnswer NextAnswer() {
    Script& s = Scripted();
    if (s.answers.empty()) return {};
    lt::testing::PopupAnswer answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

QWidget* DialogParent() {
    return QApplication::activeWindow();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "*.ini" or "*.dat;*.txt" as a dialog filter, with "all files" as the second choice.
QString DialogFilter(const std::string& filter) {
    if (filter.empty()) return QStringLiteral("All files (*)");
    QString patterns = Q(filter);
    patterns.replace(';', ' ');
    return QStringLiteral("%1 (%1);;All files (*)").arg(patterns);
}

int AskFile(const std::string& defaultDir, const std::string& defaultName,
            const std::string& filter, const std::string& title, int buttonMode,
            std::string* path) {
    const QString start = QDir(Q(defaultDir)).filePath(Q(defaultName));
    QString chosen;
    if (buttonMode == VAL_SAVE_BUTTON) {
        // The callers ask themselves before they replace an existing file.
        chosen = QFileDialog::getSaveFileName(DialogParent(), Q(title), start, DialogFilter(filter),
                                              nullptr, QFileDialog::DontConfirmOverwrite);
    } else {
        QFileDialog dialog(DialogParent(), Q(title), Q(defaultDir), DialogFilter(filter));
        dialog.selectFile(Q(defaultName));
        dialog.setFileMode(buttonMode == VAL_LOAD_BUTTON ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    }
    if (chosen.isEmpty()) return VAL_NO_FILE_SELECTED;
    chosen = QDir::toNativeSeparators(chosen);
    if (path) *path = chosen.toStdString();
    return QFileInfo::exists(chosen) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

}  // namespace

int MessagePopup(const std::string& title, const std::string& message) {
    if (Scripted().on) {
        Scripted().log.push_back({"message", title, message, 0, {}});
        return 0;
    }
    QMessageBox::information(DialogParent(), Q(title), Q(message));
    return 0;
}

int ConfirmPopup(const std::string& title, const std::string& message) {
    if (Scripted().on) {
        const int result = NextAnswer().result;
        Scripted().log.push_back({"confirm", title, message, result, {}});
        return result;
    }
    return QMessageBox::question(DialogParent(), Q(title), Q(message),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? 1
               : 0;
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    std::string* path) {
    if (Scripted().on) {
        const lt::testing::PopupAnswer answer = NextAnswer();
        Scripted().log.push_back({"file", title, defaultName, answer.result, answer.path});
        if (answer.result != VAL_NO_FILE_SELECTED && path) *path = answer.path;
        return answer.result;
    }
    return AskFile(defaultDir, defaultName, filter, title, buttonMode, path);
}

namespace lt::testing {

void ScriptPopups(bool on) {
    Scripted().on = on;
}

void QueuePopupAnswer(const PopupAnswer& answer) {
    Scripted().answers.push_back(answer);
}

const std::vector<PopupRecord>& PopupLog() {
    return Scripted().log;
}

void ClearPopups() {
    Scripted().answers.clear();
    Scripted().log.clear();
}

}  // namespace lt::testing
