// Where the program's own files are found.
#include "platform/ui/program_files.h"

#include <QDir>
#include <QFileInfo>

namespace lt::platform {

QString ProgramFile(const QString& dir, const QString& name) {
    const QString beside = QDir(dir).filePath(name);
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed = QDir(dir).filePath(QStringLiteral(LT_INSTALLED_DATA_DIR "/") + name);
    // Only a regular file counts. The joined path may climb through "..", which cleanPath folds:
    // /opt/bin/../share/x/logo becomes /opt/share/x/logo.
    if (QFileInfo(installed).isFile()) return QDir::cleanPath(installed);
    return beside;
}

}  // namespace lt::platform
