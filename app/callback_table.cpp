// Every control callback of the program, by the name the panels give it.
#include "app/T-VEK-LT-RevazA314.h"
#include "platform/ui.h"

namespace {

struct NamedCallback {
    const char* name;
    CtrlCallbackPtr fn;
};

const NamedCallback kCallbacks[] = {
    {"CC_PANEL", CC_PANEL},
};

}  // namespace

void RegisterAllCallbacks() {
    for (const auto& c : kCallbacks) RegisterCallback(c.name, c.fn);
}
