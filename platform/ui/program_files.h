// Where the program's own files (its panel resource file, its logo) are found.
#pragma once

#include <QString>

namespace lt::platform {

// The file `name` of the program in `dir`: there when it is there (the program's folder,
// as the build and a copied program have it), else in the installed data folder beside
// `dir` (../share/<package> from bin/, so that a relocated prefix works); `dir`/`name`
// when neither holds it.
QString ProgramFile(const QString& dir, const QString& name);

}  // namespace lt::platform
