// Runs of the built program in a directory of their own.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace lt::testing {

// The program reads its panels and writes its settings beside the executable: a copy in
// `dir` (executable, panel resource, logo) keeps the build tree untouched. Returns the
// copy's path, or an empty string when a file could not be copied.
QString CopyProgramTo(const QTemporaryDir& dir);

}  // namespace lt::testing
