/*
 * Copies the three files into the given directory one by one, permissions included, and gives up
 * with a null string at the first copy that fails.
 */
#include "tests/support/program_copy.h"

#include <QFile>

namespace lt::testing {

QString CopyProgramTo(const QTemporaryDir& dir) {
    for (const char* name : {"T-VEK-LT-Zazir", "T-VEK-LT-RevazA314.uir", "logo_zu.bmp"}) {
        const QString from = QString(LT_BINARY_DIR "/") + name;
        const QString to = dir.filePath(name);
        if (!QFile::copy(from, to)) return {};
        QFile::setPermissions(to, QFile::permissions(from));
    }
    return dir.filePath("T-VEK-LT-Zazir");
}

}  // namespace lt::testing
