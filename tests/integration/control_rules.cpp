// The control cases on the window's runtime: the program's panels built from their files
// as the window builds them, offscreen.
#include <QLocale>

#include "platform/ui/qt_access.h"
#include "tests/support/control_cases.h"

namespace {

int LoadProgramPanel(int resource) {
    return LoadPanelFromUiFile(0, QString::fromStdString(lt::testing::PanelFile(resource)),
                               resource);
}

TEST(WindowControls, HoldValuesByTheControlRules) {
    // Numbers as texts in the C locale, as the headless runtime writes them.
    QLocale::setDefault(QLocale::c());
    RegisterPanelControlIds();
    lt::testing::ExpectControlCases(LoadProgramPanel);
}

}  // namespace
