// The control cases on the headless runtime of lt-cli and the fuzzer: the program's panels
// built from the start values of their files.
#include "platform/headless/headless.h"
#include "tests/support/control_cases.h"

namespace {

int LoadProgramPanel(int resource) {
    return LoadPanel(0, "", resource);
}

TEST(HeadlessControls, HoldValuesByTheControlRules) {
    ASSERT_TRUE(lt::headless::LoadPanelInfo(LT_SOURCE_DIR "/panels"));
    RegisterPanelControlIds();
    lt::testing::ExpectControlCases(LoadProgramPanel);
}

}  // namespace
