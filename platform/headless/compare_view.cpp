// Without a window there is no COMPARE window: lt-cli compares on its own output.
#include "platform/compare_view.h"
#include "platform/ui.h"

int ShowCompareView(int, const CompareViewHooks&, const CompareViewContent&) {
    return UIE_BAD_HANDLE;
}
void SetCompareViewContent(const CompareViewContent&) {}
int CompareViewShown() {
    return 0;
}
void HideCompareView() {}
