/*
 * Tries candidate directories in order and returns the first that passes its test: a probe file
 * for the program's directory, mere existence for the documents folder, none for the home
 * directory.
 */
#include "platform/default_folders.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/files.h"

namespace {

std::string Native(const QString& dir) {
    return QDir::toNativeSeparators(dir).toStdString();
}

}  // namespace

std::string DefaultDataDir() {
    std::string programDir;
    if (GetProjectDir(&programDir) == 0 && IsDirectoryWritable(programDir)) return programDir;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return Native(documents);
    return Native(QDir::homePath());
}
