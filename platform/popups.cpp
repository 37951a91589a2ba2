// The popup service: Qt dialogs, or in tests a scripted responder that answers in order
// and records every popup. FileSelectPopup and the others wait for the answer in a dialog
// loop of their own; the Open... forms return at once and take the answer later.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

#include "platform/popups.h"
#include "platform/testing.h"
#include "platform/ui/callbacks.h"
#include "platform/ui/open_popups.h"

namespace {

// Answers message, confirm and file popups either with Qt dialogs or from one shared Script. While
// the script is on, confirm and file popups take the next queued answer, and the popups it handles
// are added to the log. A second switch sends file popups to the real dialog even then, through
// AskFile. Tests set the switches, queue answers in the order the popups will come, and read the
// log afterwards.
struct Script {
    bool on = false;
    bool realFileDialogs = false;
    std::deque<lt::testing::PopupAnswer> answers;
    std::vector<lt::testing::PopupRecord> log;
};

Script& Scripted() {
    static Script script;
    return script;
}

lt::testing::PopupAnswer NextAnswer() {
    Script& s = Scripted();
    // Once the queue has run out, a popup gets a default-constructed answer and doesn't wait.
    if (s.answers.empty()) return {};
    lt::testing::PopupAnswer answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

// Once a signal began the program's end nobody is there to read a popup: its text goes
// to standard error instead, one line.
bool TellOnStandardError(const std::string& title, const std::string& message) {
    if (!lt::platform::EndingOnSignal()) return false;
    std::string line = message;
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s\n", title.c_str(), line.c_str());
    return true;
}

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "*.dat" gives "dat"; a filter of several patterns or of any other form gives nothing.
QString RestrictedSuffix(const std::string& filter) {
    const QString f = Q(filter);
    if (!f.startsWith(QStringLiteral("*.")) || f.contains(';')) return {};
    const QString suffix = f.mid(2);
    // "*.*" leaves "*" here, which is a pattern and not an extension that could be added to a
    // typed name.
    if (suffix.isEmpty() || suffix.contains('*') || suffix.contains('?')) return {};
    return suffix;
}

// "*.ini" or "*.dat;*.txt" as the dialog's only filter; an empty one lists every file.
QString DialogFilter(const std::string& filter) {
    if (filter.empty()) return QStringLiteral("All files (*)");
    QString patterns = Q(filter);
    // Qt separates patterns with spaces, so "*.dat;*.txt" becomes "*.dat *.txt (*.dat *.txt)", the
    // same list as label and as filter.
    patterns.replace(';', ' ');
    return QStringLiteral("%1 (%1)").arg(patterns);
}

// Leaves named files out of the dialog's listing.
class HiddenNamesFilter : public QSortFilterProxyModel {
  public:
    HiddenNamesFilter(const std::vector<std::string>& names, QObject* parent)
        : QSortFilterProxyModel(parent) {
        for (const std::string& n : names) names_.push_back(Q(n));
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Folders pass whatever their name, so that the user can still move through them.
        if (info.isDir()) return true;
        for (const QString& n : names_)
            if (info.fileName().compare(n, Qt::CaseInsensitive) == 0) return false;
        return true;
    }

  private:
    QStringList names_;
};

// The folder a file of each kind was last chosen in, where the next dialog for that kind
// opens (for this run of the program); a kind not chosen yet opens where the caller says.
// A kind is the caller's, or its filter and proposed name: parameter files ("*.ini",
// SEND and GET alike), record files, the linearisation table.
std::map<std::string, QString>& LastFolders() {
    static std::map<std::string, QString> folders;
    return folders;
}

std::string KindOf(const lt::platform::FileRequest& r) {
    return r.kind.empty() ? r.filter + '\n' + r.defaultName : r.kind;
}

QString StartFolder(const lt::platform::FileRequest& r) {
    const auto last = LastFolders().find(KindOf(r));
    if (last != LastFolders().end() && QFileInfo(last->second).isDir()) return last->second;
    return Q(r.defaultDir);
}

// Qt's own dialog on every platform: the same listing, suffix rule and hidden names
// everywhere, and the one the tests drive.
QFileDialog* MakeFileDialog(QWidget* parent, const lt::platform::FileRequest& r) {
    auto* dialog = new QFileDialog(parent, Q(r.title), StartFolder(r), DialogFilter(r.filter));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The callers ask themselves before they replace an existing file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.hiddenNames.empty()) dialog->setProxyModel(new HiddenNamesFilter(r.hiddenNames, dialog));
    dialog->setDefaultSuffix(RestrictedSuffix(r.filter));
    dialog->setFileMode(r.buttonMode == VAL_LOAD_BUTTON ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setAcceptMode(r.buttonMode == VAL_SAVE_BUTTON ? QFileDialog::AcceptSave
                                                          : QFileDialog::AcceptOpen);
    if (r.buttonMode == VAL_SELECT_BUTTON) dialog->setLabelText(QFileDialog::Accept, "Select");
    if (r.buttonMode == VAL_OK_BUTTON) dialog->setLabelText(QFileDialog::Accept, "OK");
    dialog->selectFile(Q(r.defaultName));
    return dialog;
}

// What a closed dialog gives the caller; its folder is remembered for the kind.
int FileChosen(const lt::platform::FileRequest& request, const QFileDialog& dialog, int code,
               std::string* path) {
    if (code != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return VAL_NO_FILE_SELECTED;
    const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().front());
    LastFolders()[KindOf(request)] = QFileInfo(chosen).absolutePath();
    if (path) *path = chosen.toStdString();
    return QFileInfo(chosen).isFile() ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

int AskFile(const lt::platform::FileRequest& request, std::string* path) {
    const std::unique_ptr<QFileDialog> dialog(MakeFileDialog(DialogParent(), request));
    const int code = dialog->exec();
    return FileChosen(request, *dialog, code, path);
}

// The scripted answer of a file popup, or false when the real dialog is to be shown.
bool ScriptedFile(const lt::platform::FileRequest& r, int* result, std::string* path) {
    if (!Scripted().on || Scripted().realFileDialogs) return false;
    const lt::testing::PopupAnswer answer = NextAnswer();
    Scripted().log.push_back({"file", r.title, r.defaultName, answer.result, answer.path});
    *result = answer.result;
    if (answer.result != VAL_NO_FILE_SELECTED && path) *path = answer.path;
    return true;
}

int ScriptedConfirm(const std::string& title, const std::string& message) {
    const int result = NextAnswer().result;
    Scripted().log.push_back({"confirm", title, message, result, {}});
    return result;
}

void ScriptedMessage(const std::string& title, const std::string& message) {
    Scripted().log.push_back({"message", title, message, 0, {}});
}

// Shown window-modal and returning at once; `closed` runs with the result when the user
// has answered, and the dialog goes afterwards.
template <typename Dialog, typename Closed>
void OpenDialog(Dialog* dialog, Closed closed) {
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, closed](int code) {
        closed(*dialog, code);
        dialog->deleteLater();
    });
    dialog->open();
}

}  // namespace

int MessagePopup(const std::string& title, const std::string& message) {
    if (Scripted().on) {
        ScriptedMessage(title, message);
        return 0;
    }
    if (TellOnStandardError(title, message)) return 0;
    QMessageBox::information(DialogParent(), Q(title), Q(message));
    return 0;
}

// A question nobody is there to answer is told on standard error and answered No.
int ConfirmPopup(const std::string& title, const std::string& message) {
    if (Scripted().on) return ScriptedConfirm(title, message);
    if (TellOnStandardError(title, message)) return 0;
    return QMessageBox::question(DialogParent(), Q(title), Q(message),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? 1
               : 0;
}

int GenericMessagePopup(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons, int escapeButton) {
    if (Scripted().on) {
        const int result = NextAnswer().result;
        Scripted().log.push_back({"question", title, message, result, {}});
        return result;
    }
    if (lt::platform::EndingOnSignal()) return 0;
    QMessageBox box(QMessageBox::Question, Q(title), Q(message), QMessageBox::NoButton,
                    DialogParent());
    std::vector<QPushButton*> shown;
    for (const std::string& text : buttons)
        shown.push_back(box.addButton(Q(text), QMessageBox::AcceptRole));
    if (shown.empty()) return 0;
    box.setDefaultButton(shown.front());
    if (escapeButton >= 1 && escapeButton <= static_cast<int>(shown.size()))
        box.setEscapeButton(shown[escapeButton - 1]);
    box.exec();
    // A signal that came meanwhile cancelled the box: nobody answered.
    if (lt::platform::EndingOnSignal()) return 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (box.clickedButton() == shown[i]) return static_cast<int>(i) + 1;
    return escapeButton;
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    std::string* path) {
    // The empty list makes seven arguments, which selects the overload below and not this one
    // again.
    return FileSelectPopup(defaultDir, defaultName, filter, title, buttonMode, {}, path);
}

int FileSelectPopup(const std::string& defaultDir, const std::string& defaultName,
                    const std::string& filter, const std::string& title, int buttonMode,
                    const std::vector<std::string>& hiddenNames, std::string* path) {
    const lt::platform::FileRequest request{defaultDir, defaultName, filter, title,
                                            buttonMode, hiddenNames, {}};
    int result = VAL_NO_FILE_SELECTED;
    if (ScriptedFile(request, &result, path)) return result;
    return AskFile(request, path);
}

namespace lt::platform {

void OpenFileSelectPopup(QWidget* parent, const FileRequest& request, FileAnswered answered) {
    int result = VAL_NO_FILE_SELECTED;
    std::string path;
    if (ScriptedFile(request, &result, &path)) {
        answered(result, path);
        return;
    }
    OpenDialog(MakeFileDialog(parent, request),
               [answered, request](const QFileDialog& dialog, int code) {
                   std::string chosen;
                   const int picked = FileChosen(request, dialog, code, &chosen);
                   answered(picked, chosen);
               });
}

void OpenConfirmPopup(QWidget* parent, const std::string& title, const std::string& message,
                      std::function<void(bool yes)> answered) {
    if (Scripted().on) {
        answered(ScriptedConfirm(title, message) != 0);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, Q(title), Q(message),
                                QMessageBox::Yes | QMessageBox::No, parent);
    OpenDialog(box, [answered](const QMessageBox& shown, int) {
        answered(shown.standardButton(shown.clickedButton()) == QMessageBox::Yes);
    });
}

void OpenMessagePopup(QWidget* parent, const std::string& title, const std::string& message) {
    if (Scripted().on) {
        ScriptedMessage(title, message);
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Information, Q(title), Q(message), QMessageBox::Ok, parent);
    OpenDialog(box, [](const QMessageBox&, int) {});
}

}  // namespace lt::platform

namespace lt::testing {

void ScriptPopups(bool on) {
    Scripted().on = on;
}

void ShowRealFileDialogs(bool on) {
    Scripted().realFileDialogs = on;
}

void QueuePopupAnswer(const PopupAnswer& answer) {
    Scripted().answers.push_back(answer);
}

// Refers to the live log: later popups add to it and ClearPopups empties it, so a test that needs
// an earlier state must copy it.
const std::vector<PopupRecord>& PopupLog() {
    return Scripted().log;
}

void ClearPopups() {
    Scripted().answers.clear();
    Scripted().log.clear();
    LastFolders().clear();
}

}  // namespace lt::testing
